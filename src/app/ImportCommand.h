#pragma once

#include <QStringList>

// drivana --import-tables OLD_FOLDER [TARGET] [--dry-run] [--codepage 852|1250]: moves an office in
// from the old desktop database's tables. Without TARGET the tables go into the database this
// program uses. Prints the report; returns the process exit code.
int runImportCommand(const QStringList &arguments);
