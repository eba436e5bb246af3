#pragma once

#include <functional>

class Database;
class QDialog;

// Runs the dialog until the operator cancels it or `store` stores what it collected. When storing
// failed because the server connection was lost, the dialog opens again with everything typed, so
// that the operator can confirm it once more when the server is back. Returns whether it was stored.
bool execUntilStored(QDialog &dialog, Database &db, const std::function<bool()> &store);
