#include "app/Desktop.h"

#include "platform/widgets/EnterPressesButton.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void prepareDesktopEnvironment()
{
    // Only the date format: numbers and messages of the C library stay as the system has them.
    // An explicit LC_ALL is the operator's choice and wins.
    qputenv("LC_TIME", "pl_PL.UTF-8");
}

bool setUpDesktop(QApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto *qtTranslations = new QTranslator(&app);
    const bool found = qtTranslations->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"),
                                            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (found)
        QApplication::installTranslator(qtTranslations);
    EnterPressesButton::install(app);
    return found;
}
