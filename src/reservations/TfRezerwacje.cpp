/*
 * Shows one week of vehicle bookings in a grid and lets the operator book, change or cancel a
 * booking from a day cell's popup menu. drawWeek fills the grid from Reservations::week. Two
 * hidden header rows carry each day's date and weekday, then each vehicle gets three rows
 * (morning, afternoon, a thin separator), with its id in a hidden column. selectedDay turns the
 * current cell back into a vehicle id and a date by reading that hidden id column and the date in
 * header row 0, so menu enabling, storing and cancelling all rely on the cells drawWeek wrote.
 * Every change ends with drawWeek, and layoutColumns splits the grid's width between the vehicle
 * column and the seven days.
 */
#include "reservations/TfRezerwacje.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Formats.h"
#include "platform/Messages.h"
#include "platform/widgets/ColumnFitter.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/Named.h"
#include "platform/widgets/WindowPlace.h"
#include "reservations/ReservationDialogs.h"
#include "reservations/Reservations.h"
#include "widgets/StoreDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace {

// Column 0 holds the vehicle id and stays hidden, and columns 2 to 8 are the seven days, so the
// grid's 9 columns equal FirstDayCol + 7.
constexpr int ColId = 0;
constexpr int ColVehicle = 1;
constexpr int FirstDayCol = 2;
// Rows 0 and 1 hold the date and weekday texts, and vehicle k starts at row HeaderRows + 3*k.
constexpr int HeaderRows = 2;

// Indexed by QDate::dayOfWeek() % 7. Qt numbers Monday 1 to Sunday 7, so only Sunday lands on
// index 0.
const char *const weekdays[] = {"niedziela", "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota"};

// The vehicle column shows a usual make and model and its plate whole, and a day column its
// date and longest weekday in the bold header: measured with the font, not from the rows.
int vehicleWidth(const QWidget *grid)
{
    return grid->fontMetrics().horizontalAdvance(QStringLiteral("Volkswagen Transporter")) + 16;
}

int dayWidth(const QWidget *grid)
{
    // A bold copy of the font, because header text is drawn bold; the grid's own font is left
    // unchanged.
    QFont bold = grid->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return std::max(metrics.horizontalAdvance(QStringLiteral("00.00.0000")),
                    metrics.horizontalAdvance(QString::fromUtf8("poniedziałek"))) +
           16;
}

} // namespace

// Builds the grid, its popup menu and the two buttons, then draws the week. firstDay need not be
// any particular weekday, because the seven columns simply count on from it.
TfRezerwacje::TfRezerwacje(AppContext &ctx, bool isCar, const QDate &firstDay, QWidget *parent)
        : QDialog(parent), ctx_(ctx), isCar_(isCar), firstDay_(firstDay)
{
    setObjectName(QStringLiteral("TfRezerwacje"));
    setWindowTitle(QStringLiteral("Rezerwacje"));
    setMinimumSize(644, 464);
    resize(644, 464);
    auto *layout = new QVBoxLayout(this);
    // Nine columns: hidden id, vehicle and seven days. The row count is set later by drawWeek.
    sgRezerwacje = named(new QTableWidget(0, 9, this), "sgRezerwacje");
    sgRezerwacje->verticalHeader()->hide();
    sgRezerwacje->verticalHeader()->setMinimumSectionSize(1); // the 5-pixel separator lines
    sgRezerwacje->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sgRezerwacje->horizontalHeader()->setSectionsClickable(false);
    sgRezerwacje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgRezerwacje->setSelectionMode(QAbstractItemView::SingleSelection);
    // No horizontal scroll bar, because layoutColumns fits every column into the grid's width.
    sgRezerwacje->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgRezerwacje->setWordWrap(false);
    sgRezerwacje->setColumnHidden(ColId, true);
    // The requested width is the vehicle column, seven day columns at their measured width, the
    // vertical scroll bar and 40 pixels more.
    windowplace::openAtLeast(this, QSize(vehicleWidth(sgRezerwacje) + 7 * dayWidth(sgRezerwacje) +
                                             sgRezerwacje->verticalScrollBar()->sizeHint().width() + 40,
                                         464));
    sgRezerwacje->setContextMenuPolicy(Qt::CustomContextMenu);
    // The columns follow the grid's own size.
    ColumnFitter::install(
        sgRezerwacje, [this](int) { layoutColumns(); }, ColumnFitter::Measure::WholeGrid);
    layout->addWidget(sgRezerwacje, 1);

    pmRezerwacje = named(new QMenu(this), "pmRezerwacje");
    miNowa = named(pmRezerwacje->addAction(QStringLiteral("Nowa rezerwacja")), "miNowa");
    miZmien = named(pmRezerwacje->addAction(QStringLiteral("Zmień rezerwację")), "miZmien");
    miAnuluj = named(pmRezerwacje->addAction(QStringLiteral("Anuluj rezerwację")), "miAnuluj");
    connect(miNowa, &QAction::triggered, this, &TfRezerwacje::miNowaClick);
    connect(miZmien, &QAction::triggered, this, &TfRezerwacje::miZmienClick);
    connect(miAnuluj, &QAction::triggered, this, &TfRezerwacje::miAnulujClick);
    // A right-click first makes the clicked cell current, so updateMenu and the chosen action work
    // on the cell under the mouse. A click outside any cell keeps the previous current cell.
    connect(sgRezerwacje, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex at = sgRezerwacje->indexAt(pos);
        if (at.isValid())
            sgRezerwacje->setCurrentCell(at.row(), at.column());
        updateMenu();
        pmRezerwacje->exec(sgRezerwacje->viewport()->mapToGlobal(pos));
    });
    // A long client label is read in full from the tooltip.
    connect(sgRezerwacje, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        // Empty day cells have no item, so moving onto one clears the tooltip.
        const QTableWidgetItem *item = sgRezerwacje->item(row, col);
        sgRezerwacje->setToolTip(item ? item->text() : QString());
    });

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    bDalej = named(new QPushButton(QStringLiteral("Przewiń do daty..."), this), "bDalej");
    bZamknij = named(new QPushButton(QStringLiteral("Zamknij"), this), "bZamknij");
    buttons->addWidget(bDalej);
    buttons->addWidget(bZamknij);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(bDalej, &QPushButton::clicked, this, &TfRezerwacje::bDalejClick);
    connect(bZamknij, &QPushButton::clicked, this, &QDialog::accept);
    drawWeek();
}

// Counts current vehicles before building the dialog, so an empty fleet gives a warning instead of
// a grid with only header rows.
void TfRezerwacje::openFor(AppContext &ctx, bool isCar, const QDate &firstDay, QWidget *parent)
{
    if (Reservations(*ctx.db).currentVehicleCount(isCar) == 0) {
        ctx.messages->warn(isCar ? QStringLiteral("W bazie nie ma jeszcze żadnego samochodu. ")
                                 : QStringLiteral("W bazie nie ma jeszcze żadnej przyczepy. "));
        return;
    }
    // Modal: the dialog lives on the stack and is destroyed once exec returns.
    TfRezerwacje window(ctx, isCar, firstDay, parent);
    window.exec();
}

// Updates the text of an existing item, or creates one when the cell has none, as every cell has
// none after clearContents.
void TfRezerwacje::setCell(int row, int col, const QString &text)
{
    if (QTableWidgetItem *item = sgRezerwacje->item(row, col))
        item->setText(text);
    else
        sgRezerwacje->setItem(row, col, new QTableWidgetItem(text));
}

void TfRezerwacje::drawWeek()
{
    // The week is read before anything in the grid is cleared.
    const QList<WeekVehicle> vehicles = Reservations(*ctx_.db).week(isCar_, firstDay_);
    // The current position is saved before clearing so it can be restored at the end.
    const int keepRow = sgRezerwacje->currentRow();
    const int keepCol = sgRezerwacje->currentColumn();
    // clearContents drops every item, ids and header texts included, so any half-day not written
    // below stays a null cell and reads as free in updateMenu.
    sgRezerwacje->clearContents();
    // Four vehicles, for example, give 2 + 12 = 14 rows; the third row of each triple is the
    // separator.
    sgRezerwacje->setRowCount(HeaderRows + 3 * int(vehicles.size()));
    // Vehicle cells get the palette's button brush so they stand apart from the day cells.
    const QBrush fixed = palette().button();
    setCell(0, ColVehicle, QStringLiteral("DATA"));
    setCell(1, ColVehicle, isCar_ ? QStringLiteral("SAMOCHÓD") : QStringLiteral("PRZYCZEPA"));
    for (int d = 0; d < 7; ++d) {
        const QDate day = firstDay_.addDays(d);
        setCell(0, FirstDayCol + d, fmt::date(day));
        setCell(1, FirstDayCol + d, QString::fromUtf8(weekdays[day.dayOfWeek() % 7]));
    }
    // The two header lines are shown in the grid's header, which stays in view however far the
    // list of vehicles is scrolled; the rows keep them for the day look-up.
    QStringList titles{QString()};
    // The first label is empty for the hidden id column. Columns 1 to 8 join their row 0 and row 1
    // texts with a newline, so each date sits above its weekday.
    for (int c = ColVehicle; c < 9; ++c)
        titles << sgRezerwacje->item(0, c)->text() + QLatin1Char('\n') + sgRezerwacje->item(1, c)->text();
    sgRezerwacje->setHorizontalHeaderLabels(titles);
    sgRezerwacje->setRowHidden(0, true);
    sgRezerwacje->setRowHidden(1, true);
    // Each vehicle line is one text line high plus 4 pixels.
    const int lineHeight = sgRezerwacje->fontMetrics().height() + 4;
    for (int k = 0; k < vehicles.size(); ++k) {
        const WeekVehicle &v = vehicles[k];
        const int upper = HeaderRows + 3 * k;
        const QString id = QString::number(v.id);
        // The id goes on both lines so selectedDay finds it from either; the separator row gets
        // none.
        setCell(upper, ColId, id);
        setCell(upper + 1, ColId, id);
        setCell(upper, ColVehicle, v.model);
        setCell(upper + 1, ColVehicle, v.registration);
        sgRezerwacje->item(upper, ColVehicle)->setBackground(fixed);
        sgRezerwacje->item(upper + 1, ColVehicle)->setBackground(fixed);
        for (int d = 0; d < 7; ++d) {
            // Only non-empty texts create an item, so a free half-day stays a null cell.
            if (!v.morning[size_t(d)].isEmpty())
                setCell(upper, FirstDayCol + d, v.morning[size_t(d)]);
            if (!v.afternoon[size_t(d)].isEmpty())
                setCell(upper + 1, FirstDayCol + d, v.afternoon[size_t(d)]);
        }
        sgRezerwacje->setRowHeight(upper, lineHeight);
        sgRezerwacje->setRowHeight(upper + 1, lineHeight);
        // The 5-pixel separator height is possible because the constructor set the minimum section
        // size to 1.
        sgRezerwacje->setRowHeight(upper + 2, 5);
    }
    // The operator stays on the cell he worked on.
    if (keepRow >= 0 && keepRow < sgRezerwacje->rowCount() && keepCol > ColId)
        sgRezerwacje->setCurrentCell(keepRow, keepCol);
    layoutColumns();
}

void TfRezerwacje::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Each button gets half of the width less 16. A width of 644 gives (644-16)/2 = 314 each.
    const int w = (width() - 16) / 2;
    bDalej->setFixedWidth(w);
    bZamknij->setFixedWidth(w);
}

void TfRezerwacje::layoutColumns()
{
    const int w = sgRezerwacje->width();
    // An eighth of the width a day; where that leaves the vehicle column too narrow for model and
    // plate but the width holds both, the days give up what the vehicle needs.
    const int vehicle = vehicleWidth(sgRezerwacje);
    const int dayNeed = dayWidth(sgRezerwacje);
    // Example: w = 800 gives day = 100, leaving the vehicle column 800-700-20 = 80. If the vehicle
    // needs 150 and a day 80, then 780 >= 150+560, so day becomes (800-150-20)/7 = 90 and the
    // vehicle column 800-630-20 = 150.
    int day = w / 8;
    if (w - 7 * day - 20 < vehicle && w - 20 >= vehicle + 7 * dayNeed)
        day = (w - vehicle - 20) / 7;
    sgRezerwacje->setColumnHidden(ColId, true);
    // The vehicle column never drops below 20 pixels, even when the days take nearly the whole
    // width.
    sgRezerwacje->setColumnWidth(ColVehicle, std::max(20, w - 7 * day - 20));
    for (int c = FirstDayCol; c < 9; ++c)
        sgRezerwacje->setColumnWidth(c, day);
}

// Row 7, for example, is vehicle 1's afternoon, because (7-2)%3 == 1. The date is parsed back from
// the text in hidden header row 0, so it depends on fmt::date and fmt::parseDate agreeing. The
// output arguments may be written even when false is returned.
bool TfRezerwacje::selectedDay(int *vehicleId, QDate *day) const
{
    const int row = sgRezerwacje->currentRow();
    const int col = sgRezerwacje->currentColumn();
    if (row < HeaderRows || col < FirstDayCol || (row - HeaderRows) % 3 == 2)
        return false;
    const QTableWidgetItem *id = sgRezerwacje->item(row, ColId);
    const QTableWidgetItem *header = sgRezerwacje->item(0, col);
    if (!id || !header)
        return false;
    *vehicleId = id->text().toInt();
    *day = fmt::parseDate(header->text());
    return *vehicleId != 0 && day->isValid();
}

// Away from a day cell all three entries are disabled. On a day cell, an empty cell offers only a
// new booking and a filled cell offers only change and cancel.
void TfRezerwacje::updateMenu()
{
    int vehicleId = 0;
    QDate day;
    if (!selectedDay(&vehicleId, &day)) {
        miNowa->setEnabled(false);
        miZmien->setEnabled(false);
        miAnuluj->setEnabled(false);
        return;
    }
    const QTableWidgetItem *item = sgRezerwacje->currentItem();
    const bool held = item && !item->text().isEmpty();
    miNowa->setEnabled(!held);
    miZmien->setEnabled(held);
    miAnuluj->setEnabled(held);
}

// The client dialog comes first and the date dialog second; cancelling either stores nothing and
// leaves the grid as drawn.
void TfRezerwacje::storeReservation(bool change)
{
    int vehicleId = 0;
    QDate day;
    if (!selectedDay(&vehicleId, &day))
        return;
    // A change proposes the client who holds the day.
    const int proposed = change ? Reservations(*ctx_.db).heldBy(isCar_, vehicleId, day) : 0;
    TfRezerwacjeKlient client(ctx_, this, proposed);
    if (client.exec() != QDialog::Accepted)
        return;
    // The date dialog starts on the day of the chosen cell.
    TfRezerwacjeDaty dates(ctx_, day, this);
    std::optional<Reservations::Outcome> outcome;
    // The lambda builds the booking from both dialogs and calls change, which also gets the
    // originally chosen day, or book. It records the outcome and returns true only for Stored;
    // outcome stays empty if it never ran.
    execUntilStored(dates, *ctx_.db, [&] {
        Reservation r;
        r.clientId = client.clientId();
        r.isCar = isCar_;
        r.vehicleId = vehicleId;
        r.from = dates.deOD->date();
        r.to = dates.deDo->date();
        r.fromMorning = dates.cbODRano->isChecked();
        r.toMorning = dates.cbDORano->isChecked();
        outcome = change ? Reservations(*ctx_.db).change(r, day) : Reservations(*ctx_.db).book(r);
        return *outcome == Reservations::Outcome::Stored;
    });
    if (!outcome || ctx_.db->connectionLost())
        return; // not confirmed, or said once and the week stays as shown
    if (*outcome != Reservations::Outcome::Stored)
        reportRefusal(int(*outcome));
    // Stored or refused, the week shows what is booked now: another desk may have just taken it.
    drawWeek();
}

// Only Taken and Empty get a message here; any other outcome shows nothing more.
void TfRezerwacje::reportRefusal(int outcome)
{
    switch (Reservations::Outcome(outcome)) {
    case Reservations::Outcome::Taken: ctx_.messages->warn(Reservations::takenText()); break;
    case Reservations::Outcome::Empty: ctx_.messages->warn(Reservations::emptyText()); break;
    default: // a refused statement was reported by the database
        break;
    }
}

void TfRezerwacje::miNowaClick()
{
    storeReservation(false);
}

void TfRezerwacje::miZmienClick()
{
    storeReservation(true);
}

// Asks for confirmation first, then cancels the booking on the chosen day. The grid is redrawn
// either way, so it shows what the database now holds.
void TfRezerwacje::miAnulujClick()
{
    int vehicleId = 0;
    QDate day;
    if (!selectedDay(&vehicleId, &day))
        return;
    if (!ctx_.messages->ask(QStringLiteral("Czy na pewno chcesz anulować rezerwację?")))
        return;
    Reservations(*ctx_.db).cancel(isCar_, vehicleId, day);
    drawWeek();
}

// Moves the week to the date chosen in TfRezerwacjeInit; drawWeek then keeps the same cell
// position on the new week.
void TfRezerwacje::bDalejClick()
{
    TfRezerwacjeInit init(ctx_, this);
    if (init.exec() != QDialog::Accepted)
        return;
    firstDay_ = init.date();
    drawWeek();
}
