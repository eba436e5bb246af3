#include "app/Program.h"

#include "data/AppContext.h"
#include "app/Startup.h"
#include "data/Database.h"
#include "desk/DeskMaintenance.h"
#include "desk/TfMain.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "settings/TfOpcje.h"
#include "documents/TfUmowa.h"
#include "documents/TfZmienne.h"
#include "platform/Printing.h"
#include "reports/ReportActions.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int runProgram(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Drivana"));
    QApplication::setOrganizationName(QStringLiteral("Welkor Software"));
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    QTranslator qtTranslations;
    if (qtTranslations.load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslations);

    DialogMessages messages;
    SystemClock clock;
    Startup startup(messages, StartupOptions::forThisProgram());
    if (!startup.run())
        return startup.exitCode();

    std::unique_ptr<Database> db = startup.takeDatabase();
    AppContext ctx;
    ctx.folders = startup.folders();
    ctx.db = db.get();
    ctx.messages = &messages;
    ctx.clock = &clock;

    TfMain main(ctx);
    std::unique_ptr<Printing> printing = createPrinting(messages, &main);
    ctx.printing = printing.get();
    TfZmienne variables(&main);
    TfUmowa workEditor; // never shown
    main.setWorkDocument(workEditor.document());
    TfOpcje settings(ctx, &main);
    main.setSettingsOpener([&settings] { settings.openModal(); });
    main.setDateChecks([&ctx] { reports::runStartupDateChecks(ctx); });
    installMaintenance(main, settings, ctx);
    main.showMaximized();
    main.startDesk();
    return app.exec();
}
