#pragma once

class Database;

// Rewrites every client, car and trailer number with eight digits ("42" -> "00000042"),
// in one transaction. A number that is not a whole number is left as it is.
bool widenRegisterNumbers(Database &db);
