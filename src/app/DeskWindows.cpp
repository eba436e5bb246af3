#include "app/DeskWindows.h"

#include "data/AppContext.h"
#include "desk/DeskMaintenance.h"
#include "desk/TfMain.h"
#include "documents/TfUmowa.h"
#include "documents/TfZmienne.h"
#include "platform/Printing.h"
#include "settings/TfOpcje.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMargins>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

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
    installShutdown(*main, ctx);
    // The desk starts without the settings window; it is made the first time it is opened.
    main->setSettingsOpener([this, &ctx] { settingsWindow(ctx).openModal(); });
    main->startDesk();
    // Sized as it will be shown maximized (the screen's free area less the frame, as far as the
    // system tells it before the window is up), polished and laid out: showing it after the
    // splash is then only painting it, once, where it is seen.
    main->winId();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QMargins frame = main->windowHandle() ? main->windowHandle()->frameMargins() : QMargins();
        main->resize(screen->availableSize().shrunkBy(frame));
    }
    main->ensurePolished();
    main->layout()->activate();
}

TfOpcje &DeskWindows::settingsWindow(AppContext &ctx)
{
    if (!settings) {
        settings = std::make_unique<TfOpcje>(ctx, main.get());
        installSettingsActions(*main, *settings, ctx, variables.get());
    }
    return *settings;
}
