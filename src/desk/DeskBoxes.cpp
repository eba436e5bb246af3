/*
 * Helpers the rental and return dialogs use for the discount box and the fee check list. The fee
 * id rides in each item's Qt::UserRole, and every later read of the list relies on it.
 */
#include "desk/DeskBoxes.h"

#include "data/Formats.h"
#include "data/Settings.h"
#include "platform/Messages.h"

#include <QLineEdit>
#include <QListWidget>

namespace deskboxes {

bool checkDiscount(QLineEdit *box, Messages &messages)
{
    const auto v = fmt::parseNumber(box->text());
    // parseNumber yields nothing for unreadable text, so that fails as well. The bounds are
    // inclusive: 100 passes, 100.5 does not.
    if (v && *v >= 0 && *v <= 100)
        return true;
    box->setText(QStringLiteral("0"));
    messages.warn(QStringLiteral("Niepoprawna wartość."));
    box->setFocus();
    return false;
}

void fillFees(QListWidget *list, const QList<FeeRow> &fees)
{
    list->clear();
    for (const FeeRow &fee : fees) {
        auto *item = new QListWidgetItem(
            fee.title + QStringLiteral(" (") + fee.amount().toString() + QStringLiteral(" zł)"), list);
        // checkFees and checkedFeeIds read this id back, so it must stay in UserRole.
        item->setData(Qt::UserRole, fee.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// This only checks items and never unchecks them, so items checked earlier stay checked. Ids not
// in the list are ignored.
void checkFees(QListWidget *list, const QList<int> &ids)
{
    for (int i = 0; i < list->count(); ++i)
        if (ids.contains(list->item(i)->data(Qt::UserRole).toInt()))
            list->item(i)->setCheckState(Qt::Checked);
}

QList<int> checkedFeeIds(const QListWidget *list)
{
    QList<int> ids;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            ids << list->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

QString feesText(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            texts << list->item(i)->text();
    return texts.join(QStringLiteral(",  "));
}

} // namespace deskboxes
