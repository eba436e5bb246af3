/*
 * Small widget helpers the desk uses: a raised panel, a bold label, and a box that is checked and
 * rewritten as a register number.
 */
#include "desk/DeskWidgets.h"

#include "masterdata/RegisterNumber.h"
#include "platform/Messages.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace desk {

void makePanel(QFrame *panel)
{
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setAutoFillBackground(true);
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

bool toRegisterNumber(QLineEdit *box, Messages &messages)
{
    const auto nr = RegisterNumber::normalise(box->text());
    // normalise gives nothing for unreadable text. The box is then cleared, warned about and keeps
    // the focus, so the user must retype it.
    if (!nr) {
        box->clear();
        messages.warn(MasterText::invalidValue);
        box->setFocus();
        return false;
    }
    // A readable number replaces the typed text with its normalised form.
    box->setText(*nr);
    return true;
}

} // namespace desk
