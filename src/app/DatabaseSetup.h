#pragma once

#include <QString>

// Lays out a new database folder: the empty tables and the default documents.
// An existing folder is never touched. Returns a process exit code; *report says what happened.
int initialiseDatabaseFolder(const QString &folder, QString *report);
