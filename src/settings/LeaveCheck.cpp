#include "settings/LeaveCheck.h"

#include "data/AppContext.h"
#include "platform/Messages.h"
#include "platform/widgets/FocusExit.h"

#include <QLineEdit>

LeaveCheck::LeaveCheck(QLineEdit *edit, Normalizer normalize, const QString &resetValue, AppContext &ctx)
        : QObject(edit), edit_(edit), normalize_(normalize), resetValue_(resetValue), ctx_(ctx)
{
    // A box of a tab that is not shown is not being left.
    FocusExit::install(edit_, [this] {
        if (edit_->isVisible())
            checkNow();
    });
}

bool LeaveCheck::check()
{
    // Started by a button rather than by leaving the box: the same guard keeps other boxes'
    // checks quiet while this one's message is shown.
    if (FocusExit::isRunning())
        return checkNow();
    bool good = true;
    FocusExit::run([&] { good = checkNow(); });
    return good;
}

bool LeaveCheck::checkNow()
{
    if (const auto shown = normalize_(edit_->text())) {
        if (*shown != edit_->text())
            edit_->setText(*shown);
        return true;
    }
    ctx_.messages->warn(QStringLiteral("Niepoprawna wartość."));
    edit_->setText(resetValue_);
    edit_->setFocus(Qt::OtherFocusReason);
    return false;
}

bool LeaveCheck::checkUnlessEmpty()
{
    return edit_->text().isEmpty() || check();
}
