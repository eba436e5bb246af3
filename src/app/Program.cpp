#include "app/Program.h"

#include "app/Startup.h"
#include "data/AppContext.h"
#include "data/Database.h"
#include "desk/DeskMaintenance.h"
#include "desk/TfMain.h"
#include "documents/TfUmowa.h"
#include "documents/TfZmienne.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "reports/ReportActions.h"
#include "settings/TfOpcje.h"

#include <QApplication>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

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

    DialogMessages dialogs;
    HeldMessages messages(dialogs);
    SystemClock clock;
    AppContext ctx;
    std::unique_ptr<Database> db;
    std::unique_ptr<TfMain> main;
    std::unique_ptr<Printing> printing;
    std::unique_ptr<TfZmienne> variables;
    std::unique_ptr<TfUmowa> workEditor; // never shown
    std::unique_ptr<TfOpcje> settings;

    Startup startup(messages, StartupOptions::forThisProgram());
    const bool started = startup.run([&] {
        ctx.folders = startup.folders();
        ctx.db = startup.database();
        ctx.messages = &messages;
        ctx.clock = &clock;
        main = std::make_unique<TfMain>(ctx);
        printing = createPrinting(messages, main.get());
        ctx.printing = printing.get();
        variables = std::make_unique<TfZmienne>(main.get());
        workEditor = std::make_unique<TfUmowa>();
        main->setWorkDocument(workEditor->document());
        settings = std::make_unique<TfOpcje>(ctx, main.get());
        main->setSettingsOpener([&settings] { settings->openModal(); });
        installMaintenance(*main, *settings, ctx);
        // The desk is filled while the splash is up, so the main window is ready when it
        // closes; whatever the filling has to say is shown after the splash, in its order.
        messages.hold();
        main->startDesk();
        // Styled and laid out now too, so that showing it after the splash is only painting.
        main->ensurePolished();
        main->layout()->activate();
    });
    messages.release();
    if (!started)
        return startup.exitCode();
    db = startup.takeDatabase();
    main->showMaximized();
    // The date checks ask questions, so they come once the splash has gone and the desk is up.
    reports::runStartupDateChecks(ctx);
    return app.exec();
}
