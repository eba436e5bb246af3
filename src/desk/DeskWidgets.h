#pragma once

#include <QString>

class Messages;
class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

// Small pieces the desk's panels share.
namespace desk {

// A raised panel that paints its own background colour.
void makePanel(QFrame *panel);
QLabel *boldLabel(const QString &text, QWidget *parent);
// The number box read as a register number ("00000012"); an unreadable one is emptied with the
// warning and keeps the focus.
bool toRegisterNumber(QLineEdit *box, Messages &messages);

} // namespace desk
