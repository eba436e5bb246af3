#pragma once

#include "masterdata/KeysetPages.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <array>

class Database;

// A reservation holds half-days: its first day from the morning ("rano" ticked) or from the
// afternoon, its last day up to the morning ("rano" ticked) or the whole day.
struct HalfDays {
    qint64 first = 0; // 2 × Julian day, +1 for the afternoon
    qint64 last = -1;

    static HalfDays of(const QDate &from, bool fromMorning, const QDate &to, bool toMorning);
    bool isEmpty() const { return last < first; }
    bool overlaps(const HalfDays &o) const { return !isEmpty() && !o.isEmpty() && first <= o.last && o.first <= last; }
    bool holds(qint64 halfDay) const { return first <= halfDay && halfDay <= last; }
};

struct Reservation {
    int clientId = 0;
    bool isCar = true;
    int vehicleId = 0;
    QDate from;
    QDate to;
    bool fromMorning = false;
    bool toMorning = false;

    HalfDays halfDays() const { return HalfDays::of(from, fromMorning, to, toMorning); }
};

// One vehicle of the week: who holds it in each morning and each afternoon ("" when free).
struct WeekVehicle {
    int id = 0;
    QString model;
    QString registration;
    std::array<QString, 7> morning;
    std::array<QString, 7> afternoon;
};

struct ClientChoice {
    int id = 0;
    QString label; // "number  name, company"
};

// The reservation book of cars and trailers.
class Reservations {
public:
    enum class Outcome { Stored, Taken, Empty, Failed };

    explicit Reservations(Database &db) : db_(db) {}

    // The current vehicles of the kind in order of their number.
    int currentVehicleCount(bool isCar) const;
    // The current vehicles of the kind with the seven days from the first day filled in; the
    // reservations of the whole week come from one statement.
    QList<WeekVehicle> week(bool isCar, const QDate &firstDay) const;
    // The current clients for the picker, in Polish alphabetical order (by the stored sort key,
    // then the id), read whole.
    QList<ClientChoice> clients() const;
    // The same entries page by page, narrowed to those whose label holds the text (any letter
    // case, every character as typed); the id in column 0, the label in column 1.
    KeysetPages clientPages(const QString &search = {}, int pageSize = 200) const;

    // Stores a new reservation unless its span holds no half-day or shares one with a current
    // reservation of the vehicle.
    Outcome book(const Reservation &r);
    // Sets aside every current reservation of the vehicle holding the day and stores the new one
    // in its place; the new span is tested without them, and when it is refused they all stand.
    Outcome change(const Reservation &r, const QDate &heldDay);
    // Sets aside every current reservation of the vehicle shown on the day.
    bool cancel(bool isCar, int vehicleId, const QDate &day);
    // The client of the reservation shown on the day (the latest when several are); 0 for none.
    int heldBy(bool isCar, int vehicleId, const QDate &day) const;

    static QString label(const QString &name, const QString &company);
    // The statements of the week and of the clash test, taking the values week() and clashes()
    // give them.
    static QString weekStatement();
    static QString clashStatement();
    static QString takenText();
    static QString emptyText();

    // Writes a reservation's label into the days of the week it is drawn on.
    static void drawRow(WeekVehicle &w, const QDate &firstDay, const QString &text, const QDate &from, bool fromMorning,
                        const QDate &to, bool toMorning);

private:
    // The reservation clashes with a current one of the vehicle (those holding the set-aside day
    // left out when it is valid).
    bool clashes(const Reservation &r, const QDate &setAsideDay) const;
    bool insert(const Reservation &r);

    Database &db_;
};
