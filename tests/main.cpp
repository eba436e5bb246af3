#include "app/Desktop.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keep the user's own settings (the registry values) out of the tests.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    prepareDesktopEnvironment();
    QApplication app(argc, argv);
    // The program's own desktop: Polish formats and Qt dialogs, Enter pressing a focused button.
    setUpDesktop(app);
    // Test mode sends QSettings to one shared folder; each test process keeps its own instead, so
    // tests running side by side never read each other's registry values.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, home.path());
    // "--on-server": the tests' tables are on the server whose socket folder DRIVANA_TEST_PGHOST names.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--on-server") == 0) {
            qputenv("DRIVANA_TEST_ENGINE", "postgres");
            std::copy(argv + i + 1, argv + argc, argv + i);
            --argc;
            break;
        }
    ::testing::InitGoogleTest(&argc, argv);
    // The server's tests need the server test.sh starts; without one there is nothing to run.
    if (qEnvironmentVariable("DRIVANA_TEST_ENGINE") == QLatin1String("postgres") &&
        qEnvironmentVariableIsEmpty("DRIVANA_TEST_PGHOST")) {
        std::puts("DRIVANA_TEST_PGHOST is not set: the server tests are skipped (./test.sh starts a server).");
        GTEST_FLAG_SET(filter, "-*");
    }
    return RUN_ALL_TESTS();
}
