#pragma once

#include <QString>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small builders shared by the master-data windows.
namespace Form {

// An edit box named objectName; typedLimit > 0 stops typing at that many characters (a longer
// stored text is still shown and kept whole); capitals turns typed letters into capitals.
QLineEdit *edit(QWidget *parent, const QString &objectName, int typedLimit = 0, bool capitals = false);
// A label + box pair placed in the grid at (row, column pair).
void place(QGridLayout *grid, int row, int pair, const QString &label, QWidget *box);
// A read-only box of a detail panel.
QLineEdit *detail(QWidget *parent, const QString &objectName);
QPushButton *button(QWidget *parent, const QString &objectName, const QString &caption);
// A box the check put the focus back into: focused and all selected.
void refocus(QLineEdit *box);

} // namespace Form
