#include "app/Program.h"

#include "app/DeskWindows.h"
#include "app/Desktop.h"
#include "app/OfficeChoiceDialog.h"
#include "app/Startup.h"
#include "data/AppContext.h"
#include "data/Database.h"
#include "desk/TfMain.h"
#include "maintenance/TfWczytajTabele.h"
#include "platform/Clock.h"
#include "platform/FileAccess.h"
#include "platform/Messages.h"
#include "platform/widgets/WindowPlace.h"
#include "reports/ReportActions.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

int runProgram(int argc, char **argv)
{
    prepareDesktopEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Drivana"));
    QApplication::setOrganizationName(QStringLiteral("Welkor Software"));
    setUpDesktop(app);
    // Everything the program writes (documents, archives, the database's journal) is as private
    // as the office's folder.
    fileaccess::restrictNewFiles(QCoreApplication::applicationDirPath());
    // Windows open where and as large as the operator last left them.
    windowplace::Memory::install();

    DialogMessages dialogs;
    HeldMessages messages(dialogs);
    SystemClock clock;
    AppContext ctx;
    std::unique_ptr<Database> db;
    DeskWindows windows;

    StartupOptions options = StartupOptions::forThisProgram();
    // The old tables chosen in the first-start window are read into the office just made, in the
    // import window, so the operator sees what they hold and the report before the desk opens.
    options.importTables = [&dialogs, &clock](const QString &tablesFolder, Database &office,
                                              const RuntimeFolders &officeFolders) {
        AppContext importCtx;
        importCtx.folders = officeFolders;
        importCtx.db = &office;
        importCtx.messages = &dialogs;
        importCtx.clock = &clock;
        TfWczytajTabele window(importCtx);
        window.setFolder(tablesFolder);
        window.exec();
        return window.imported();
    };
    options.askForOffice = [&options](const office::Request &proposal) {
        return OfficeChoiceDialog::ask(proposal, bool(options.importTables));
    };
    Startup startup(messages, options);
    const bool started = startup.run([&] {
        ctx.folders = startup.folders();
        ctx.db = startup.database();
        ctx.messages = &messages;
        ctx.clock = &clock;
        // The desk is filled while the splash is up, so the main window is ready when it
        // closes; whatever the filling has to say is shown after the splash, in its order.
        messages.hold();
        windows.build(ctx, messages);
    });
    messages.release();
    if (!started)
        return startup.exitCode();
    db = startup.takeDatabase();
    windows.main->showMaximized();
    // The date checks ask questions, so they come once the splash has gone and the desk is up.
    reports::runStartupDateChecks(ctx);
    return app.exec();
}
