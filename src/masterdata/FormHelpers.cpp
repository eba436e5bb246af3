#include "masterdata/FormHelpers.h"

#include "platform/widgets/FocusExit.h"
#include "platform/widgets/UpperCaseValidator.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Form {

QLineEdit *edit(QWidget *parent, const QString &objectName, int typedLimit, bool capitals)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    if (typedLimit > 0)
        TypedLengthLimit::install(e, typedLimit);
    if (capitals)
        e->setValidator(new UpperCaseValidator(e));
    return e;
}

void place(QGridLayout *grid, int row, int pair, const QString &label, QWidget *box)
{
    auto *l = new QLabel(label, box->parentWidget());
    l->setBuddy(box);
    grid->addWidget(l, row, pair * 2);
    grid->addWidget(box, row, pair * 2 + 1);
    grid->setColumnStretch(pair * 2 + 1, 1); // the boxes take the width, not their labels
    grid->setColumnMinimumWidth(pair * 2 + 1, 150);
}

QLineEdit *detail(QWidget *parent, const QString &objectName)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    // Enter in a box never presses a button: the focus always leaves the box first, so its
    // check runs before the button acts.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

void refocus(QLineEdit *box)
{
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

} // namespace Form
