#include "app/DeskWindows.h"

#include "data/AppContext.h"
#include "desk/DeskMaintenance.h"
#include "desk/TfMain.h"
#include "documents/TfUmowa.h"
#include "documents/TfZmienne.h"
#include "platform/Printing.h"
#include "settings/TfOpcje.h"

#include <QLayout>

DeskWindows::DeskWindows() = default;
DeskWindows::~DeskWindows() = default;

void DeskWindows::build(AppContext &ctx, Messages &messages)
{
    main = std::make_unique<TfMain>(ctx);
    printing = createPrinting(messages, main.get());
    ctx.printing = printing.get();
    variables = std::make_unique<TfZmienne>(main.get());
    workEditor = std::make_unique<TfUmowa>();
    main->setWorkDocument(workEditor->document());
    settings = std::make_unique<TfOpcje>(ctx, main.get());
    TfOpcje *opcje = settings.get();
    main->setSettingsOpener([opcje] { opcje->openModal(); });
    installMaintenance(*main, *settings, ctx);
    main->startDesk();
    main->ensurePolished();
    main->layout()->activate();
}
