#pragma once

#include <QString>

class Database;

// Ids for the tables, one counter per name ("KLIENT", "AUTO", ...). The first id is 1.
// Returns 0 when the counter could not be read or written (already reported).
int NextId(Database &db, const QString &name);
