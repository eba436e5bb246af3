/*
 * Tests the reservation logic without the window. It covers how a vehicle's week is drawn as
 * morning and afternoon halves, when a new or changed span is stored or refused, and what a cancel
 * removes. It also covers the client list for the picker and how a booking made here is seen by
 * the rental desk. Loop cases each build a fresh BookingOffice, so bookings never carry over
 * between cases.
 */
#include "reservations/Reservations.h"
#include "desk/RentalDesk.h"
#include "reservations/ReservationsFixture.h"

#include <gtest/gtest.h>

namespace {

Reservation span(int fromDay, bool fromMorning, int toDay, bool toMorning, int vehicle = 1, int client = 2)
{
    // Days are offsets from the fixture's Monday; without the last two arguments it books car 1
    // for client 2.
    Reservation r;
    r.clientId = client;
    r.vehicleId = vehicle;
    r.from = BookingOffice::monday().addDays(fromDay);
    r.to = BookingOffice::monday().addDays(toDay);
    r.fromMorning = fromMorning;
    r.toMorning = toMorning;
    return r;
}

// "M" morning only, "A" afternoon only, "B" both, "." neither, per day of the week.
QString drawn(const WeekVehicle &v)
{
    QString s;
    for (size_t d = 0; d < 7; ++d) {
        // A half counts as held when its cell holds a label; the label text itself is checked
        // separately.
        const bool m = !v.morning[d].isEmpty();
        const bool a = !v.afternoon[d].isEmpty();
        s += m && a ? 'B' : m ? 'M' : a ? 'A' : '.';
    }
    return s;
}

} // namespace

TEST(Reservations, WeekDrawsTheHalfDaysHeld)
{
    const struct {
        const char *name;
        int from;
        bool fromMorning;
        int to;
        bool toMorning;
        const char *week;
    } cases[] = {
        {"Monday afternoon to Wednesday morning", 0, false, 2, true, "ABM...."},
        {"begun before the week, ends Thursday", -3, true, 3, false, "BBBB..."},
        {"begun before, ends Thursday morning", -3, false, 3, true, "BBBM..."},
        {"spans the whole week", -1, true, 9, true, "BBBBBBB"},
        // A row is drawn by its first and last day, so one day always shows whole, and rows
        // that hold no half day, or end before they start, still show where they lie.
        {"one day, morning only", 4, true, 4, true, "....B.."},
        {"one day, whole", 5, true, 5, false, ".....B."},
        {"one day holding no half day", 4, false, 4, true, "....B.."},
        {"ending two days before it starts", 4, false, 2, true, "..M.A.."},
        {"ending in the week, starting after it", 8, true, 5, false, ".....B."},
        {"after the week", 7, true, 8, false, "......."},
    };
    for (const auto &c : cases) {
        BookingOffice o;
        o.reserve(1, 1, c.from, c.fromMorning, c.to, c.toMorning);
        // Car 3 is not current, so the week holds two cars, ordered by number.
        const QList<WeekVehicle> week = Reservations(o.p.db()).week(true, BookingOffice::monday());
        ASSERT_EQ(week.size(), 2) << c.name;
        const WeekVehicle &car = week[1]; // car 1 has the higher number
        EXPECT_EQ(drawn(car), c.week) << c.name;
        EXPECT_EQ(car.model, "Skoda Fabia");
        EXPECT_EQ(car.registration, "WA 1");
        // Car 2 has no bookings in any case.
        EXPECT_EQ(drawn(week[0]), ".......") << c.name;
    }
    BookingOffice o;
    o.reserve(1, 1, 0, true, 0, true);
    // A held half carries the client's name and company as its label.
    EXPECT_EQ(Reservations(o.p.db()).week(true, BookingOffice::monday())[1].morning[0], "Nowak Jan, Trans");
}

TEST(Reservations, NewSpanAcceptedOnlyWhenItSharesNoHalfDay)
{
    using O = Reservations::Outcome;
    const struct {
        const char *name;
        Reservation wanted;
        O outcome;
    } cases[] = {
        // Existing: Monday (whole) to Wednesday morning, and Friday afternoon to Saturday.
        {"begins the afternoon the other ends in the morning", span(2, false, 3, false), O::Stored},
        {"same, begun in the morning", span(2, true, 3, false), O::Taken},
        {"ends in the morning the other begins in the afternoon", span(3, true, 4, true), O::Stored},
        {"same, ending the whole day", span(3, true, 4, false), O::Taken},
        {"contains an existing one", span(-2, true, 7, false), O::Taken},
        {"free beside the first, clashes with the second", span(2, false, 4, false), O::Taken},
        {"inside an existing one", span(1, true, 1, false), O::Taken},
        {"one day holding nothing", span(3, false, 3, true), O::Empty},
        {"another vehicle", span(0, true, 6, false, 2), O::Stored},
    };
    for (const auto &c : cases) {
        BookingOffice o;
        o.reserve(1, 1, 0, true, 2, true);
        o.reserve(1, 1, 4, false, 5, false);
        // Stored adds a row, while Taken and Empty write nothing, as the count checks. A one-day
        // span from the afternoon to the morning holds nothing and is reported as Empty, not
        // Taken.
        EXPECT_EQ(Reservations(o.p.db()).book(c.wanted), c.outcome) << c.name;
        EXPECT_EQ(o.current(), c.outcome == O::Stored ? 3 : 2) << c.name;
    }
}

TEST(Reservations, ChangeReplacesWhatHoldsTheDayOnlyWhenTheNewSpanIsStored)
{
    using O = Reservations::Outcome;
    BookingOffice o;
    o.reserve(1, 1, 0, true, 2, false);
    o.reserve(1, 1, 4, true, 4, false);
    // change takes the new span and a day that the old booking holds. That booking is left out of
    // the clash check and is replaced only when the new span is stored. Tuesday and Monday both
    // pick the first booking here.
    Reservations r(o.p.db());
    // Extending the first to Thursday morning is tested without itself.
    EXPECT_EQ(r.change(span(0, true, 3, true, 1, 1), BookingOffice::monday().addDays(1)), O::Stored);
    // Monday to Wednesday whole, then Thursday morning, then the untouched Friday booking.
    EXPECT_EQ(drawn(r.week(true, BookingOffice::monday())[1]), "BBBMB..");
    // Stretching it over Friday clashes: both bookings stay as they were.
    EXPECT_EQ(r.change(span(0, true, 5, false, 1, 1), BookingOffice::monday()), O::Taken);
    EXPECT_EQ(drawn(r.week(true, BookingOffice::monday())[1]), "BBBMB..");
    // Still two rows: the refused change neither added nor removed one.
    EXPECT_EQ(o.current(), 2);
}

TEST(Reservations, CancellingASharedDayCancelsBoth)
{
    BookingOffice o;
    o.reserve(1, 1, 0, true, 2, true);
    o.reserve(2, 1, 2, false, 4, false);
    o.reserve(2, 2, 2, true, 2, false);
    // Wednesday is held by both car-1 bookings, the morning of one and the afternoon of the other,
    // so both are cancelled. Car 2's Wednesday booking is on another vehicle and stays.
    ASSERT_TRUE(Reservations(o.p.db()).cancel(true, 1, BookingOffice::monday().addDays(2)));
    EXPECT_EQ(o.current(), 1);
    EXPECT_EQ(o.p.value("SELECT r_pojazd_id FROM rezerw WHERE r_aktualny = 1").toInt(), 2);
}

TEST(Reservations, ClientsForThePickerInPolishOrder)
{
    BookingOffice o;
    // Clients 3 and 4 have no number; client 5 is not current and is left out.
    o.p.exec("INSERT INTO klient (k_id, k_nazwa, k_firma, k_aktualny) VALUES (3, 'Łoś Piotr', 'X', 1), "
             "(4, 'Zieliński Adam', 'Y', 1), (5, 'Usunięty', '', 0)");
    // Polish order puts Ł before N and Ż after Z; a plain code-point sort would put both after Z.
    QStringList labels;
    for (const ClientChoice &c : Reservations(o.p.db()).clients())
        labels << c.label;
    // Ordered by name, the number beside it where the client has one.
    EXPECT_EQ(labels,
              QStringList({"Łoś Piotr, X", "00000001  Nowak Jan, Trans", "Zieliński Adam, Y", "00000002  Żak Ewa, "}));
}

TEST(Reservations, RentingSeesWhatTheCalendarBooked)
{
    BookingOffice o;
    ASSERT_EQ(Reservations(o.p.db()).book(span(2, true, 3, false, 1, 1)), Reservations::Outcome::Stored);
    // The desk finds the booking on the day it starts and asks whether to mark it realised; the
    // queued yes answers that question.
    o.p.messages().answer(true, "Pojazd był wcześniej zarezerwowany.\rCzy zapisać rezerwację jako zrealizowaną?");
    EXPECT_FALSE(RentalDesk(o.p.ctx()).CheckReservation(true, 1, 1, BookingOffice::monday().addDays(2)));
    EXPECT_TRUE(o.p.messages().allAnswered());
    // Once marked realised, the reservation is no longer current.
    EXPECT_EQ(o.current(), 0);
}
