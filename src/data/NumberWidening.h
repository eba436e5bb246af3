#pragma once

#include <QString>

class Database;

// The start-up step that brings the tables to their current form, in one transaction:
// the columns and indexes added since the database was made, the clients' name sort keys,
// fresh planner statistics, and every client, car and trailer number shorter than eight
// digits rewritten with eight ("42" -> "00000042"). Text that is not a whole number is left
// as it is; numbers already eight digits long are not touched.
bool widenRegisterNumbers(Database &db);

// The same without the numbers: columns, indexes, sort keys and statistics.
bool bringTablesUpToDate(Database &db);
// The rentals of vehicles that are out more than once, one line each, for the start-up warning;
// empty when there are none.
QString vehiclesOutTwiceText(Database &db);

// Gives every client row without a name sort key its key; only current ones when asked.
bool fillMissingSortKeys(Database &db, bool currentOnly);
