#pragma once

#include "data/Money.h"

#include <QList>
#include <QString>
#include <functional>

class Database;
class Messages;
class QLineEdit;
class QListWidget;

// Checks shared by the rental and return dialogs.
namespace deskboxes {

// Runs the handler each time the operator leaves the box for another control of the dialog (Tab,
// a click), whether or not the text changed, and on Return. Qt's editingFinished skips a box
// left unchanged, yet leaving "Wpłata" must still take an edited "Do zapłaty" into the total
// paid, and leaving a charge box recomputes the amounts. Switching to another window is no exit.
void onExit(QLineEdit *box, std::function<void()> handler);

// An amount of 0 or more is rewritten with two decimals; anything else becomes "0,00" with
// "Niepoprawna wartość." and the focus back. Returns whether the value was good.
bool checkAmount(QLineEdit *box, Messages &messages);
// A discount from 0 to 100 is kept as typed; anything else becomes "0" with the warning.
bool checkDiscount(QLineEdit *box, Messages &messages);
Money amountOf(const QLineEdit *box);
double numberOf(const QLineEdit *box);

// The fee check list: "title (amount zł)" per current fee, carrying the fee id.
void fillFees(QListWidget *list, Database &db);
void checkFees(QListWidget *list, const QList<int> &ids);
QList<int> checkedFeeIds(const QListWidget *list);
// Amounts of the checked fees, read by id.
QList<Money> checkedFeeAmounts(const QListWidget *list, Database &db);
// The shown texts of the checked fees joined by ",  ".
QString feesText(const QListWidget *list);

} // namespace deskboxes
