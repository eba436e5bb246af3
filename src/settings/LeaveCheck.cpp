#include "settings/LeaveCheck.h"

#include "data/AppContext.h"
#include "platform/Messages.h"

#include <QFocusEvent>
#include <QLineEdit>

bool LeaveCheck::busy_ = false;

LeaveCheck::LeaveCheck(QLineEdit *edit, Normalizer normalize, const QString &resetValue, AppContext &ctx)
    : QObject(edit), edit_(edit), normalize_(normalize), resetValue_(resetValue), ctx_(ctx)
{
    edit_->installEventFilter(this);
}

bool LeaveCheck::check()
{
    if (busy_)
        return true;
    if (const auto shown = normalize_(edit_->text())) {
        if (*shown != edit_->text())
            edit_->setText(*shown);
        return true;
    }
    busy_ = true;
    ctx_.messages->warn(QStringLiteral("Niepoprawna wartość."));
    edit_->setText(resetValue_);
    edit_->setFocus(Qt::OtherFocusReason);
    busy_ = false;
    return false;
}

bool LeaveCheck::checkUnlessEmpty()
{
    return edit_->text().isEmpty() || check();
}

bool LeaveCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit_ && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching windows or opening a context menu is not leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && edit_->isVisible())
            check();
    }
    return QObject::eventFilter(watched, event);
}
