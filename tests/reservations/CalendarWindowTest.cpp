/*
 * Drives the reservation calendar window and its dialogs as a user would: choosing cells of the
 * weekly grid, answering the client and date dialogs, and checking what the grid and the
 * reservations table hold afterwards. The grid has two header rows, then a morning row, an
 * afternoon row and a thin separator for each current vehicle. Column 0 is a hidden vehicle id,
 * column 1 the vehicle and columns 2 to 8 the seven days. Modal dialogs are answered by handlers
 * registered with whenModal before the action that opens them. Queued message answers give the
 * user's yes or no.
 */
#include "desk/TfMain.h"
#include "platform/widgets/DateBox.h"
#include "reservations/ReservationDialogs.h"
#include "reservations/ReservationsFixture.h"
#include "reservations/TfRezerwacje.h"
#include "support/Modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

QString cellText(QTableWidget *g, int row, int col)
{
    // A cell never filled has no item, and reads as an empty string.
    return g->item(row, col) ? g->item(row, col)->text() : QString();
}

// Answers the two dialogs of a booking: the client at the given index of the list, then the span.
void bookWhenAsked(int clientIndex, int fromDay, bool fromMorning, int toDay, bool toMorning)
{
    // The dates dialog opens only after the client dialog is confirmed, so its handler is
    // registered inside the client handler, just before the confirm click.
    whenModal("TfRezerwacjeKlient", [=](QWidget *w) {
        auto *d = static_cast<TfRezerwacjeKlient *>(w);
        d->cbKlienci->setCurrentIndex(clientIndex);
        whenModal("TfRezerwacjeDaty", [=](QWidget *w2) {
            auto *dates = static_cast<TfRezerwacjeDaty *>(w2);
            // Days are offsets from the fixture's Monday; the morning boxes decide whether the
            // span starts or ends on a morning half.
            dates->deOD->setDate(BookingOffice::monday().addDays(fromDay));
            dates->deDo->setDate(BookingOffice::monday().addDays(toDay));
            dates->cbODRano->setChecked(fromMorning);
            dates->cbDORano->setChecked(toMorning);
            dates->bZatwierdz->click();
        });
        d->bZatwierdz->click();
    });
}

} // namespace

TEST(CalendarWindow, DrawsTheWeekAndOffersWhatTheCellAllows)
{
    BookingOffice o;
    o.reserve(1, 1, 0, false, 2, true); // Monday afternoon to Wednesday morning
    TfRezerwacje w(o.p.ctx(), true, BookingOffice::monday());
    w.show();
    QTableWidget *g = w.sgRezerwacje;
    // Two header rows plus three rows for each of the two current cars; car 3 is not current and
    // gets no rows.
    ASSERT_EQ(g->rowCount(), 2 + 3 * 2);
    EXPECT_TRUE(g->isColumnHidden(0));
    EXPECT_EQ(cellText(g, 0, 1), "DATA");
    EXPECT_EQ(cellText(g, 1, 1), "SAMOCHÓD");
    EXPECT_EQ(cellText(g, 0, 2), "12.05.2025");
    EXPECT_EQ(cellText(g, 1, 2), "poniedziałek");
    EXPECT_EQ(cellText(g, 1, 8), "niedziela");
    // Cars in order of their number: car 2 first, then car 1.
    EXPECT_EQ(cellText(g, 2, 1), "Fiat Panda");
    EXPECT_EQ(cellText(g, 3, 1), "WA 2");
    // The hidden column 0 holds the vehicle id on both half-day rows of car 1.
    EXPECT_EQ(cellText(g, 5, 0), "1");
    EXPECT_EQ(cellText(g, 6, 0), "1");
    // Row 4 is the separator under car 2, drawn five pixels high.
    EXPECT_EQ(g->rowHeight(4), 5);
    const QString label = "Nowak Jan, Trans";
    // Monday morning is free, Monday afternoon to Wednesday morning is held and Wednesday
    // afternoon is free: each half day is its own cell.
    EXPECT_EQ(QStringList({cellText(g, 5, 2), cellText(g, 6, 2), cellText(g, 5, 3), cellText(g, 6, 3),
                           cellText(g, 5, 4), cellText(g, 6, 4)}),
              QStringList({"", label, label, label, label, ""}));

    const struct {
        int row, col;
        bool nowa, zmien;
    } cells[] = {
        {0, 3, false, false}, {5, 1, false, false}, {4, 3, false, false}, {5, 2, true, false}, {6, 2, false, true}};
    // Headers, the vehicle column and separator rows allow nothing. A free half day allows only a
    // new booking, and a held one only change and cancel.
    for (const auto &c : cells) {
        g->setCurrentCell(c.row, c.col);
        w.updateMenu();
        EXPECT_EQ(w.miNowa->isEnabled(), c.nowa) << c.row << "," << c.col;
        EXPECT_EQ(w.miZmien->isEnabled(), c.zmien) << c.row << "," << c.col;
        EXPECT_EQ(w.miAnuluj->isEnabled(), c.zmien) << c.row << "," << c.col;
    }
    // After the loop the current cell is the held one at (6, 2), and its label becomes the grid's
    // tooltip.
    EXPECT_EQ(g->toolTip(), label);

    w.resize(800, 500);
    // At 800 pixels a day column is an eighth of the grid's width.
    EXPECT_EQ(g->columnWidth(2), g->width() / 8);
    // Where an eighth would cut the vehicle's model but the width holds both, the days give way.
    w.resize(1100, 500);
    // At the wider size, the vehicle column is at least as wide as a long model name, while it and
    // the seven day columns still fit inside the grid.
    EXPECT_GE(g->columnWidth(1), g->fontMetrics().horizontalAdvance("Volkswagen Transporter"));
    EXPECT_LE(g->columnWidth(1) + 7 * g->columnWidth(2), g->width());
    // The Next button takes half of the window's width less a 16-pixel margin.
    EXPECT_EQ(w.bDalej->width(), (w.width() - 16) / 2);
}

TEST(CalendarWindow, BookingsMadeChangedAndCancelledFromTheCells)
{
    BookingOffice o;
    TfRezerwacje w(o.p.ctx(), true, BookingOffice::monday());
    w.show();
    QTableWidget *g = w.sgRezerwacje;

    // Car 1, Tuesday: Żak Ewa (second in the list) from Tuesday to Wednesday morning.
    g->setCurrentCell(5, 3);
    // Client index 1 is Żak Ewa, second in name order; her empty company makes the label "Żak Ewa,
    // ".
    bookWhenAsked(1, 1, true, 2, true);
    w.miNowaClick();
    // The span ends on Wednesday morning, so Wednesday afternoon stays free.
    EXPECT_EQ(cellText(g, 5, 4), "Żak Ewa, ");
    EXPECT_EQ(cellText(g, 6, 4), "");
    EXPECT_EQ(o.current(), 1);

    // Car 2 is free that Tuesday; on car 1 a clash is refused and nothing is written.
    g->setCurrentCell(2, 4);
    // The cell only picks car 2; the day comes from the dates dialog, here the whole of Tuesday.
    bookWhenAsked(0, 1, true, 1, false);
    w.miNowaClick();
    g->setCurrentCell(5, 3);
    // Wednesday morning to Thursday on car 1 overlaps Żak Ewa's Wednesday morning, so it is
    // refused and the count stays at two.
    bookWhenAsked(0, 2, true, 3, false);
    w.miNowaClick();
    EXPECT_TRUE(o.p.messages().saw("Nie można dokonać rezerwacji.\rWyznaczony termin jest zajęty."));
    EXPECT_EQ(o.current(), 2);
    // Car 2's Tuesday morning now shows the booking just stored.
    EXPECT_EQ(cellText(g, 2, 3), "Nowak Jan, Trans");

    // A change abandoned at the client keeps the booking.
    g->setCurrentCell(5, 3);
    // Cancelling the client dialog ends the change before any dates are asked.
    whenModal("TfRezerwacjeKlient", [](QWidget *d) { static_cast<TfRezerwacjeKlient *>(d)->bAnuluj->click(); });
    w.miZmienClick();
    EXPECT_EQ(o.current(), 2);

    // Extending it to Thursday.
    bookWhenAsked(1, 1, true, 3, false);
    // Tuesday morning to the whole of Thursday for the same booking. The booking is replaced
    // rather than added, so the count stays at two while Thursday afternoon now shows it.
    w.miZmienClick();
    EXPECT_EQ(cellText(g, 6, 5), "Żak Ewa, ");
    EXPECT_EQ(o.current(), 2);

    // A no to the confirmation keeps the booking; the yes that follows cancels it and clears
    // Tuesday morning.
    o.p.messages().answer(false, "Czy na pewno chcesz anulować rezerwację?");
    w.miAnulujClick();
    EXPECT_EQ(o.current(), 2);
    o.p.messages().answer(true, "Czy na pewno chcesz anulować rezerwację?");
    w.miAnulujClick();
    EXPECT_EQ(o.current(), 1);
    EXPECT_EQ(cellText(g, 5, 3), "");
    EXPECT_TRUE(o.p.messages().allAnswered());
}

TEST(CalendarWindow, DialogsCheckWhatWasChosen)
{
    BookingOffice o;
    TfRezerwacjeDaty dates(o.p.ctx(), BookingOffice::monday());
    // Opened for a day, the dates dialog starts with that day as the end and the morning box
    // unchecked.
    EXPECT_EQ(dates.deDo->date(), BookingOffice::monday());
    EXPECT_FALSE(dates.cbODRano->isChecked());
    dates.deOD->setDate(BookingOffice::monday().addDays(3));
    // An end set before the start is moved up to the start, here Thursday.
    dates.deDo->setDate(BookingOffice::monday().addDays(1));
    EXPECT_EQ(dates.deDo->date(), BookingOffice::monday().addDays(3));

    TfRezerwacjeKlient client(o.p.ctx());
    EXPECT_EQ(client.cbKlienci->count(), 2);
    // Confirming with no client chosen rejects the dialog after a message; the init dialog with no
    // date complains in the same way, and the two messages appear in that order.
    client.bZatwierdzClick();
    EXPECT_EQ(client.result(), QDialog::Rejected);
    TfRezerwacjeInit init(o.p.ctx());
    init.bOKClick();
    EXPECT_EQ(o.p.messages().texts(), QStringList({"Nie wybrano klienta.", "Nie wybrano daty."}));

    TfRezerwacje w(o.p.ctx(), true, BookingOffice::monday());
    // Next asks for a first day through the init dialog; the week then starts on that day, a
    // Wednesday, rather than on a Monday.
    whenModal("TfRezerwacjeInit", [](QWidget *d) {
        auto *i = static_cast<TfRezerwacjeInit *>(d);
        i->deDzis->setDate(QDate(2025, 6, 4));
        i->bOK->click();
    });
    w.bDalej->click();
    EXPECT_EQ(w.firstDay(), QDate(2025, 6, 4));
    EXPECT_EQ(cellText(w.sgRezerwacje, 1, 2), "środa");
}

TEST(CalendarWindow, MainWindowWarnsWhenThereIsNoVehicleOfTheKind)
{
    BookingOffice o;
    TfMain main(o.p.ctx());
    QAction *trailers = main.findChild<QAction *>("miRezerwacjeP");
    ASSERT_TRUE(trailers && trailers->isEnabled());
    // The office has cars only, so asking for the trailer calendar shows a warning instead; the
    // text ends with a blank.
    trailers->trigger();
    EXPECT_EQ(o.p.messages().texts(), QStringList({"W bazie nie ma jeszcze żadnej przyczepy. "}));
}

TEST(CalendarWindow, RowsHoldingNoHalfDayOrEndingBeforeTheyStartAreDrawnAndCancellable)
{
    BookingOffice o;
    // This booking starts on Wednesday afternoon and ends that morning, so it holds no half day;
    // the next one runs backwards from Saturday afternoon to Friday morning.
    o.reserve(2, 1, 2, false, 2, true); // Wednesday afternoon to Wednesday morning: no half day
    o.reserve(1, 1, 5, false, 4, true); // from Saturday afternoon to Friday morning
    TfRezerwacje w(o.p.ctx(), true, BookingOffice::monday());
    w.show();
    QTableWidget *g = w.sgRezerwacje;
    // Car 1 has lines 5 (mornings) and 6 (afternoons); Monday is column 2.
    EXPECT_EQ(cellText(g, 5, 4), "Żak Ewa, ");
    EXPECT_EQ(cellText(g, 6, 4), "Żak Ewa, ");
    EXPECT_EQ(cellText(g, 5, 6), "Nowak Jan, Trans"); // its last day's morning
    EXPECT_EQ(cellText(g, 6, 6), "");
    EXPECT_EQ(cellText(g, 6, 7), "Nowak Jan, Trans"); // its first day's afternoon
    EXPECT_EQ(cellText(g, 5, 7), "");

    // Both bookings are reached through an afternoon cell, and each cancel empties the cell it was
    // chosen from.
    for (const auto &[row, col] : {std::pair{6, 4}, std::pair{6, 7}}) {
        g->setCurrentCell(row, col);
        w.updateMenu();
        ASSERT_TRUE(w.miAnuluj->isEnabled()) << col;
        o.p.messages().answer(true, "Czy na pewno chcesz anulować rezerwację?");
        w.miAnulujClick();
        EXPECT_EQ(cellText(g, row, col), "") << col;
    }
    // Both bookings are gone and both prepared yes answers were used.
    EXPECT_EQ(o.current(), 0);
    EXPECT_TRUE(o.p.messages().allAnswered());
}

TEST(CalendarWindow, PickerSearchesByNumberOrNameAndAChangeProposesTheReservationsClient)
{
    BookingOffice o;
    o.reserve(2, 1, 1, true, 2, true); // Żak Ewa, Tuesday to Wednesday morning
    TfRezerwacje w(o.p.ctx(), true, BookingOffice::monday());
    w.show();
    QTableWidget *g = w.sgRezerwacje;

    // "Zmień rezerwację" on Wednesday: her own client is proposed, the dates start that day.
    g->setCurrentCell(5, 4);
    whenModal("TfRezerwacjeKlient", [](QWidget *d) {
        auto *c = static_cast<TfRezerwacjeKlient *>(d);
        // The change proposes the reservation's own client, shown as its number, two blanks and
        // its label.
        EXPECT_EQ(c->clientId(), 2);
        EXPECT_EQ(c->cbKlienci->currentText(), "00000002  Żak Ewa, ");
        const struct {
            const char *search;
            int chosen;
        } searches[] = {{"00000001", 1}, {"a", 1}, {"żak", 2}, {"1", 1}, {"nikt", 0}, {"", 0}};
        // Search picks the first client whose number or name contains the text, ignoring case:
        // "żak" finds Żak Ewa and "a" finds Nowak Jan first. No match, or an empty text, leaves no
        // client chosen.
        for (const auto &s : searches) {
            c->eSzukaj->setText(QString::fromUtf8(s.search));
            EXPECT_EQ(c->clientId(), s.chosen) << s.search;
        }
        // The search only moves the selection; the list itself keeps both clients.
        EXPECT_EQ(c->cbKlienci->count(), 2);
        c->cbKlienci->setCurrentIndex(1);
        whenModal("TfRezerwacjeDaty", [](QWidget *d2) {
            auto *dates = static_cast<TfRezerwacjeDaty *>(d2);
            // For a change, the dates start and end on the day of the chosen cell, Wednesday.
            EXPECT_EQ(dates->deOD->date(), BookingOffice::monday().addDays(2));
            EXPECT_EQ(dates->deDo->date(), BookingOffice::monday().addDays(2));
            // An emptied date is no span.
            dates->deOD->clear();
            // With the start date emptied, confirming is refused and the dialog stays open; it is
            // then closed with cancel.
            dates->bZatwierdz->click();
            EXPECT_TRUE(dates->isVisible());
            dates->bAnuluj->click();
        });
        c->bZatwierdz->click();
    });
    w.miZmienClick();
    // No clash or other warning was shown, only the one for the missing date.
    EXPECT_EQ(o.p.messages().texts(), QStringList{"Nie wybrano daty."});

    // "Nowa rezerwacja" on car 2's Friday proposes no client and starts on that Friday.
    g->setCurrentCell(2, 6);
    whenModal("TfRezerwacjeKlient", [](QWidget *d) {
        auto *c = static_cast<TfRezerwacjeKlient *>(d);
        // A new booking proposes no client.
        EXPECT_EQ(c->clientId(), 0);
        c->eSzukaj->setText("00000002");
        whenModal("TfRezerwacjeDaty", [](QWidget *d2) {
            auto *dates = static_cast<TfRezerwacjeDaty *>(d2);
            // The start is the Friday of the chosen cell; the end is confirmed as proposed.
            EXPECT_EQ(dates->deOD->date(), BookingOffice::monday().addDays(4));
            dates->bZatwierdz->click();
        });
        c->bZatwierdz->click();
    });
    w.miNowaClick();
    // Car 2's Friday morning now holds Żak Ewa's booking.
    EXPECT_EQ(cellText(g, 2, 6), "Żak Ewa, ");
}

TEST(CalendarWindow, ABookingRefusedForAHalfDayTakenMeanwhileShowsTheWeekAsItNowStands)
{
    BookingOffice o;
    TfRezerwacje w(o.p.ctx(), true, BookingOffice::monday());
    w.show();
    QTableWidget *g = w.sgRezerwacje;
    EXPECT_EQ(cellText(g, 5, 3), "");
    // Another desk books car 1 on Tuesday morning while this one shows it free.
    o.reserve(2, 1, 1, true, 1, true);
    g->setCurrentCell(5, 3);
    bookWhenAsked(0, 1, true, 1, false);
    // The booking collides with that unseen row; after the refusal the grid is read again and
    // shows the other desk's booking.
    w.miNowaClick();
    EXPECT_TRUE(o.p.messages().saw("Nie można dokonać rezerwacji.\rWyznaczony termin jest zajęty."));
    EXPECT_EQ(cellText(g, 5, 3), "Żak Ewa, ");
    EXPECT_EQ(o.current(), 1);
}
