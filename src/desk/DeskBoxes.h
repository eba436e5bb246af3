#pragma once

#include <QList>
#include <QString>

struct FeeRow;
class Messages;
class QLineEdit;
class QListWidget;

// Checks shared by the rental and return dialogs.
namespace deskboxes {

// A discount from 0 to 100 is kept as typed; anything else becomes "0" with the warning.
bool checkDiscount(QLineEdit *box, Messages &messages);

// The fee check list: "title (amount zł)" per current fee, carrying the fee id.
void fillFees(QListWidget *list, const QList<FeeRow> &fees);
void checkFees(QListWidget *list, const QList<int> &ids);
QList<int> checkedFeeIds(const QListWidget *list);
// The shown texts of the checked fees joined by ",  ".
QString feesText(const QListWidget *list);

} // namespace deskboxes
