#pragma once

#include "masterdata/VehicleStore.h"

#include <QColor>
#include <QFrame>

struct AppContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The desk's car panel or trailer panel: the pick list, the number box, the status, "Dane" and
// "Wypożycz", and the register entries of its menu.
class VehiclePanel : public QFrame {
    Q_OBJECT
public:
    VehiclePanel(AppContext &ctx, VehicleStore::Kind kind, QWidget *parent = nullptr);

    bool isCar() const { return kind_ == VehicleStore::Kind::Car; }
    int selectedId() const;
    // "WYPOŻYCZONY" / "WYPOŻYCZONA": the status of a vehicle that is out.
    QString outText() const;
    bool showsOut() const;
    // Nothing chosen, no number, no status, the panel's own colour.
    void reset();

    void fill();
    // Shows the chosen vehicle's number, status and colour.
    void change();
    // The number box was left: chooses the current vehicle with the number, as the list does.
    void numberExit();
    void add();
    void edit();
    void remove();
    void openList();

    static QColor outColor() { return QColor(255, 243, 157); }

    QComboBox *list = nullptr;
    QLineEdit *number = nullptr;
    QLabel *status = nullptr;
    QPushButton *data = nullptr;
    QPushButton *rent = nullptr;

signals:
    void rentRequested();

private:
    void setColor(const QColor &color);
    bool warnNoneChosen();

    AppContext &ctx_;
    VehicleStore::Kind kind_;
    PickRows shownRows_; // as read for the last fill, before sorting
    bool filled_ = false;
};
