/*
 * Builds and drives one vehicle panel of the desk, for cars or trailers according to the kind
 * given at construction; the kind picks the object names, labels and messages. A vehicle is chosen
 * either from the combo box or by typing its registration number. Either way, change() reads its
 * number and whether it is out from a VehicleStore, then shows the status and background colour.
 * fill() reloads the combo box from the store. add, edit, remove and openList run the master-data
 * dialogs or store calls and then refill the list, so it reflects what they changed.
 */
#include "desk/VehiclePanel.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "desk/DeskWidgets.h"
#include "masterdata/PickList.h"
#include "masterdata/VehicleDialog.h"
#include "masterdata/VehicleList.h"
#include "platform/Messages.h"
#include "platform/widgets/FocusExit.h"
#include "platform/widgets/Named.h"
#include "widgets/StoreDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

VehiclePanel::VehiclePanel(AppContext &ctx, VehicleStore::Kind kind, QWidget *parent)
        : QFrame(parent), ctx_(ctx), kind_(kind)
{
    setObjectName(isCar() ? QStringLiteral("Panel2") : QStringLiteral("Panel3"));
    desk::makePanel(this);
    setFixedHeight(101);
    auto *g = new QGridLayout(this);
    g->addWidget(desk::boldLabel(isCar() ? QStringLiteral("SAMOCHÓD") : QStringLiteral("PRZYCZEPA"), this), 0, 0, 1, 5);
    g->addWidget(new QLabel(isCar() ? QStringLiteral("Marka, model i numer rejestracyjny:")
                                    : QStringLiteral("Model i numer rejestracyjny:"),
                            this),
                 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Numer:"), this), 1, 1);
    list = named(new QComboBox(this), isCar() ? "cbAuta" : "cbPrzyczepy");
    list->setMinimumWidth(220);
    number = named(new QLineEdit(this), isCar() ? "eAutoNr" : "ePrzyczepaNr");
    number->setMaximumWidth(100);
    status = desk::boldLabel(QString(), this);
    status->setObjectName(isCar() ? QStringLiteral("lStatusAuta") : QStringLiteral("lStatusPrzyczepy"));
    QPalette pal = status->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    status->setPalette(pal);
    data = named(new QPushButton(QStringLiteral("Dane"), this), isCar() ? "bAutoDane" : "bPrzyczepaDane");
    rent = named(new QPushButton(QStringLiteral("Wypożycz"), this), isCar() ? "bWypozyczA" : "bWypozyczP");
    g->addWidget(list, 2, 0);
    g->addWidget(number, 2, 1);
    g->addWidget(status, 2, 2);
    g->addWidget(data, 2, 3);
    g->addWidget(rent, 2, 4);
    g->setColumnStretch(0, 1);

    // activated is emitted only for the operator's own choice, not for index changes made in code,
    // which is why numberExit, add and edit call change() themselves.
    connect(list, qOverload<int>(&QComboBox::activated), this, [this] { change(); });
    connect(data, &QPushButton::clicked, this, &VehiclePanel::edit);
    connect(rent, &QPushButton::clicked, this, &VehiclePanel::rentRequested);
    FocusExit::install(number, [this] { numberExit(); });
}

int VehiclePanel::selectedId() const
{
    return PickList::selectedId(list);
}

QString VehiclePanel::outText() const
{
    return isCar() ? QStringLiteral("WYPOŻYCZONY") : QStringLiteral("WYPOŻYCZONA");
}

// True only while change() has marked the chosen vehicle as out; reset clears the status, so it is
// false afterwards.
bool VehiclePanel::showsOut() const
{
    return status->text() == outText();
}

// An invalid colour falls back to the application palette's button colour.
void VehiclePanel::setColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color.isValid() ? color : QApplication::palette().color(QPalette::Button));
    setPalette(pal);
}

void VehiclePanel::reset()
{
    PickList::selectId(list, 0);
    number->clear();
    status->clear();
    setColor(QColor());
}

void VehiclePanel::fill()
{
    // Sorted and put in the box only when the vehicles changed since the last fill.
    PickRows rows = VehicleStore(*ctx_.db, kind_).pickRows();
    // filled_ starts false, so the first call always fills. After that, an unchanged read only
    // resets the selection to id 0.
    if (filled_ && rows == shownRows_) {
        PickList::selectId(list, 0);
        return;
    }
    PickList::fill(list, VehicleStore::pickList(rows));
    shownRows_ = std::move(rows);
    filled_ = true;
}

// Returns early, leaving number and status as they were, when the box shows no text or the chosen
// id is 0.
void VehiclePanel::change()
{
    const int id = selectedId();
    if (list->currentText().isEmpty() || id == 0)
        return;
    VehicleStore store(*ctx_.db, kind_);
    number->setText(store.numberOf(id));
    const bool out = store.isOut(id);
    status->setText(out ? outText() : QStringLiteral("NA PLACU"));
    setColor(out ? outColor() : QColor());
}

// An empty box is left alone, and a number rejected by toRegisterNumber stops here. An unknown
// number warns, clears the whole panel and puts focus back in the box.
void VehiclePanel::numberExit()
{
    if (number->text().isEmpty())
        return;
    if (!desk::toRegisterNumber(number, *ctx_.messages))
        return;
    const int id = VehicleStore(*ctx_.db, kind_).findCurrentByNumber(number->text());
    if (id == 0) {
        ctx_.messages->warn(isCar() ? QStringLiteral("Nie istnieje samochód o podanym numerze.")
                                    : QStringLiteral("Nie istnieje przyczepa o podanym numerze."));
        reset();
        number->setFocus();
        return;
    }
    // Chosen by its number, the vehicle shows its status as when chosen from the list.
    PickList::selectId(list, id);
    change();
}

// Returns true after warning when the combo box shows nothing; callers stop on true.
bool VehiclePanel::warnNoneChosen()
{
    if (!list->currentText().isEmpty())
        return false;
    ctx_.messages->warn(isCar() ? QStringLiteral("Nie wybrano samochodu.") : QStringLiteral("Nie wybrano przyczepy."));
    return true;
}

void VehiclePanel::add()
{
    // id stays 0 unless an insert succeeds, and the dialog's block ends it before the panel
    // refreshes. If the operator stores nothing, selectId gets 0 and change() then returns early,
    // so nothing is chosen.
    int id = 0;
    {
        VehicleDialog dialog(ctx_, kind_, this);
        dialog.setRecordId(0);
        execUntilStored(dialog, *ctx_.db,
                        [&] { return (id = VehicleStore(*ctx_.db, kind_).insert(dialog.record())) != 0; });
    }
    if (ctx_.db->connectionLost())
        return; // said once; the panel keeps what it shows
    number->clear();
    status->clear();
    fill();
    PickList::selectId(list, id);
    change();
}

// tried records whether the store step ran at all. A dialog closed without storing, or a lost
// connection, leaves the panel untouched; otherwise the list is refilled and the same id chosen
// again, so a changed number or status shows.
void VehiclePanel::edit()
{
    if (warnNoneChosen())
        return;
    const int id = selectedId();
    VehicleDialog dialog(ctx_, kind_, this);
    dialog.setRecordId(id);
    bool tried = false;
    execUntilStored(dialog, *ctx_.db, [&] {
        tried = true;
        return VehicleStore(*ctx_.db, kind_).update(dialog.record());
    });
    if (!tried || ctx_.db->connectionLost())
        return;
    fill();
    PickList::selectId(list, id);
    change();
}

void VehiclePanel::remove()
{
    if (warnNoneChosen())
        return;
    if (!ctx_.messages->ask(isCar() ? QStringLiteral("Czy na pewno chcesz usunąć wybrany samochód?")
                                    : QStringLiteral("Czy na pewno chcesz usunąć wybraną przyczepę?"),
                            false))
        return;
    // The vehicle is only marked as no longer current through the store, not deleted; the panel is
    // then cleared and the list refilled.
    VehicleStore(*ctx_.db, kind_).markNotCurrent(selectedId());
    // A vehicle that is out stays rented and is returned from the grid; its panel starts afresh.
    reset();
    fill();
}

void VehiclePanel::openList()
{
    {
        // The list window is destroyed at the end of its block, and the refill runs however the
        // window was closed.
        VehicleList window(ctx_, kind_, this);
        window.exec();
    }
    fill();
}
