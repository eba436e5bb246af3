#pragma once

#include <QString>

// Lays out a new database folder: the empty tables and the default documents.
// An existing folder is never touched. Returns a process exit code; *report says what happened.
// The default documents come from templatesFolder (those built into the program by default).
int initialiseDatabaseFolder(const QString &folder, QString *report,
                             const QString &templatesFolder = QStringLiteral(":/defaults"));
