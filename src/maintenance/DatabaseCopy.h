#pragma once

#include "data/Engine.h"

#include <QString>

class Database;

// Moving an office between the embedded file and a database server, and the server's part of a
// backup: every row of every table, in the order it was stored, with balances, counters and the
// clients' sort keys as they are. The rows are read in one consistent view of the source and
// written in one transaction: a copy is whole or not there at all.
namespace DatabaseCopy {

// Copies the office at `from` into a new office at `to`: a file that does not exist yet, or an
// empty database on a server. A target that already holds an office is refused. *report lists
// the rows copied per table, or says why nothing was copied.
bool copy(const DatabaseAddress &from, const DatabaseAddress &to, QString *report);

// Replaces every row of the open office `target` with those of the office at `from` (a restore
// onto a server). On failure the target keeps its rows.
bool replaceRows(const DatabaseAddress &from, Database &target, QString *error);

} // namespace DatabaseCopy
