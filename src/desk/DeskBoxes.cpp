#include "desk/DeskBoxes.h"

#include "data/Formats.h"
#include "data/Settings.h"
#include "platform/Messages.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>

namespace deskboxes {

namespace {

class ExitWatcher : public QObject {
public:
    ExitWatcher(QLineEdit *box, std::function<void()> handler) : QObject(box), handler_(std::move(handler))
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::editingFinished, this, [this] {
            if (!inFocusOut_)
                handler_();
        });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        // Let the box finish its own focus-out first; the editingFinished it may emit there is
        // this same exit.
        inFocusOut_ = true;
        watched->event(event);
        inFocusOut_ = false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            handler_();
        return true;
    }

private:
    std::function<void()> handler_;
    bool inFocusOut_ = false;
};

} // namespace

void onExit(QLineEdit *box, std::function<void()> handler)
{
    new ExitWatcher(box, std::move(handler));
}

bool checkAmount(QLineEdit *box, Messages &messages)
{
    const auto v = Money::parse(box->text());
    if (v && *v >= Money()) {
        box->setText(v->toString());
        return true;
    }
    box->setText(QStringLiteral("0,00"));
    messages.warn(QStringLiteral("Niepoprawna wartość."));
    box->setFocus();
    return false;
}

bool checkDiscount(QLineEdit *box, Messages &messages)
{
    const auto v = fmt::parseNumber(box->text());
    if (v && *v >= 0 && *v <= 100)
        return true;
    box->setText(QStringLiteral("0"));
    messages.warn(QStringLiteral("Niepoprawna wartość."));
    box->setFocus();
    return false;
}

Money amountOf(const QLineEdit *box)
{
    return Money::parse(box->text()).value_or(Money());
}

double numberOf(const QLineEdit *box)
{
    return fmt::parseNumber(box->text()).value_or(0.0);
}

void fillFees(QListWidget *list, Database &db)
{
    list->clear();
    for (const FeeRow &fee : SettingsDictionary(db).currentFees()) {
        auto *item = new QListWidgetItem(fee.title + QStringLiteral(" (") + fee.amountText + QStringLiteral(" zł)"), list);
        item->setData(Qt::UserRole, fee.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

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

QList<Money> checkedFeeAmounts(const QListWidget *list, Database &db)
{
    QList<Money> amounts;
    const SettingsDictionary settings(db);
    for (int id : checkedFeeIds(list))
        amounts << settings.feeAmount(id).value_or(Money());
    return amounts;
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
