#pragma once

#include <QString>

// A consistent copy of a database file, taken while the program may be using it (a desk's own
// connection holding a lock for a moment is waited for, not forever). On failure *error names the
// file and what the engine said.
bool snapshotDatabaseFile(const QString &source, const QString &target, QString *error);
