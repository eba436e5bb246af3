#include "reservations/Reservations.h"

#include "data/Database.h"
#include "data/Engine.h"
#include "data/Formats.h"
#include "data/NumberWidening.h"
#include "data/RowCursor.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <tuple>

HalfDays HalfDays::of(const QDate &from, bool fromMorning, const QDate &to, bool toMorning)
{
    if (!from.isValid() || !to.isValid())
        return {};
    return {2 * from.toJulianDay() + (fromMorning ? 0 : 1), 2 * to.toJulianDay() + (toMorning ? 0 : 1)};
}

QString Reservations::label(const QString &name, const QString &company)
{
    return name + QStringLiteral(", ") + company;
}

namespace {

// The rows shown on a day: those whose span holds it, and those starting or ending on it even
// when their end lies before their start (rows of older tables), so that every row drawn in the
// calendar can be changed and cancelled there.
const QString shownOnDay = QStringLiteral("((r_data_od <= ? AND r_data_do >= ?) OR r_data_od = ? OR r_data_do = ?)");

QVariantList shownOnDayValues(const QDate &day)
{
    const QVariant d = fmt::sqlDate(day);
    return {d, d, d, d};
}

} // namespace

QString Reservations::takenText()
{
    return QStringLiteral("Nie można dokonać rezerwacji.\rWyznaczony termin jest zajęty.");
}

QString Reservations::emptyText()
{
    return QStringLiteral("Nie można dokonać rezerwacji.\rWyznaczony termin nie obejmuje żadnej części dnia.");
}

int Reservations::currentVehicleCount(bool isCar) const
{
    return db_
        .readValue(isCar ? QStringLiteral("SELECT count(*) FROM auto WHERE a_aktualny = 1")
                         : QStringLiteral("SELECT count(*) FROM przyczep WHERE p_aktualny = 1"))
        .toInt();
}

QString Reservations::weekStatement()
{
    return QStringLiteral("SELECT r.r_pojazd_id, k.k_nazwa, k.k_firma, r.r_data_od, r.r_rano_1, r.r_data_do, "
                          "r.r_rano_2 FROM rezerw r JOIN klient k ON k.k_id = r.r_k_id "
                          "WHERE r.r_czy_auto = ? AND r.r_aktualny = 1 AND (r.r_data_do >= ? OR r.r_data_od >= ?) "
                          "AND (r.r_data_od <= ? OR r.r_data_do <= ?)");
}

QString Reservations::clashStatement()
{
    return QStringLiteral("SELECT r_data_od, r_rano_1, r_data_do, r_rano_2 FROM rezerw "
                          "WHERE r_czy_auto = ? AND r_pojazd_id = ? AND r_aktualny = 1 "
                          "AND r_data_od <= ? AND r_data_do >= ?");
}

QList<WeekVehicle> Reservations::week(bool isCar, const QDate &firstDay) const
{
    QList<WeekVehicle> vehicles;
    QHash<int, qsizetype> indexOf;
    QSqlQuery v = db_.OpenQuery(
        isCar ? QStringLiteral(
                    "SELECT a_id, a_marka, a_model, a_nr_rej FROM auto WHERE a_aktualny = 1 ORDER BY a_nr, a_id")
              : QStringLiteral(
                    "SELECT p_id, '', p_model, p_nr_rej FROM przyczep WHERE p_aktualny = 1 ORDER BY p_nr, p_id"));
    while (v.next()) {
        WeekVehicle w;
        w.id = v.value(0).toInt();
        w.model = isCar ? v.value(1).toString() + QLatin1Char(' ') + v.value(2).toString() : v.value(2).toString();
        w.registration = v.value(3).toString();
        indexOf.insert(w.id, vehicles.size());
        vehicles.append(w);
    }
    v.finish();

    struct Row {
        qsizetype vehicle;
        QString text, fromText, toText;
        bool fromMorning, toMorning;
    };
    QList<Row> rows;
    const QDate lastDay = firstDay.addDays(6);
    QSqlQuery q = db_.OpenQuery(weekStatement(), {isCar ? 1 : 0, fmt::sqlDate(firstDay), fmt::sqlDate(firstDay),
                                                  fmt::sqlDate(lastDay), fmt::sqlDate(lastDay)});
    while (q.next()) {
        const auto it = indexOf.constFind(q.value(0).toInt());
        if (it != indexOf.cend())
            rows.append({*it, label(q.value(1).toString(), q.value(2).toString()), q.value(3).toString(),
                         q.value(5).toString(), q.value(4).toBool(), q.value(6).toBool()});
    }
    q.finish();
    // Put in order here rather than by the engine: an ORDER BY would lead the planner to walk every
    // current reservation of the kind in date order instead of reading the week's few through the
    // two date indexes. A later row overwrites an earlier one's half days, as it always did; an
    // empty date comes first.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return std::tie(a.fromText, a.toText) < std::tie(b.fromText, b.toText);
    });
    for (const Row &r : rows)
        drawRow(vehicles[r.vehicle], firstDay, r.text, fmt::fromSqlDate(r.fromText), r.fromMorning,
                fmt::fromSqlDate(r.toText), r.toMorning);
    return vehicles;
}

void Reservations::drawRow(WeekVehicle &w, const QDate &firstDay, const QString &text, const QDate &from,
                           bool fromMorning, const QDate &to, bool toMorning)
{
    // Drawn by its first and last day alone, so that a row holding no half day, or one ending
    // before it starts, still shows and can be cancelled: the first day's afternoon (and morning
    // when it starts in the morning), the last day's morning (and afternoon when it ends with
    // the day), both halves of the days between. Days outside the week count as just before or
    // just after it.
    const auto column = [&](const QDate &day) { return std::clamp<qint64>(firstDay.daysTo(day), -1, 7); };
    const qint64 start = column(from);
    const qint64 end = column(to);
    const auto inWeek = [](qint64 c) { return c >= 0 && c < 7; };
    if (inWeek(start)) {
        w.afternoon[size_t(start)] = text;
        if (fromMorning)
            w.morning[size_t(start)] = text;
    }
    if (inWeek(end)) {
        w.morning[size_t(end)] = text;
        if (!toMorning)
            w.afternoon[size_t(end)] = text;
    }
    for (qint64 c = std::max<qint64>(start + 1, 0); c < std::min<qint64>(end, 7); ++c)
        w.morning[size_t(c)] = w.afternoon[size_t(c)] = text;
}

int Reservations::heldBy(bool isCar, int vehicleId, const QDate &day) const
{
    QSqlQuery q = db_.OpenQuery(QStringLiteral("SELECT r_k_id FROM rezerw WHERE r_czy_auto = ? AND r_pojazd_id = ? "
                                               "AND r_aktualny = 1 AND ") +
                                    shownOnDay + QStringLiteral(" ORDER BY r_data_od DESC, r_data_do DESC"),
                                QVariantList{isCar ? 1 : 0, vehicleId} + shownOnDayValues(day));
    return q.next() ? q.value(0).toInt() : 0;
}

namespace {

// The picker's entries: "number  name, company", or "name, company" for a client without a number.
QString pickerSelect(const SqlDialect &dialect, const QString &search, QVariantList *values)
{
    const QString name = QStringLiteral("COALESCE(k_nazwa, '') || ', ' || COALESCE(k_firma, '')");
    const QString label =
        QStringLiteral("CASE WHEN COALESCE(k_nr, '') = '' THEN %1 ELSE k_nr || '  ' || %1 END").arg(name);
    QString sql = QStringLiteral("SELECT k_id, %1, k_nazwa_klucz FROM klient WHERE k_aktualny = 1").arg(label);
    if (!search.isEmpty()) {
        // The typed text is matched as it stands: LIKE's own wildcards in it are escaped.
        QString typed = search;
        typed.replace(QLatin1Char('!'), QStringLiteral("!!"))
            .replace(QLatin1Char('%'), QStringLiteral("!%"))
            .replace(QLatin1Char('_'), QStringLiteral("!_"));
        sql +=
            QStringLiteral(" AND %1 LIKE %2 ESCAPE '!'").arg(dialect.lower(label), dialect.lower(QStringLiteral("?")));
        *values << QLatin1Char('%') + typed + QLatin1Char('%');
    }
    return sql;
}

} // namespace

QList<ClientChoice> Reservations::clients() const
{
    fillMissingSortKeys(db_, true);
    QList<ClientChoice> list;
    QVariantList values;
    RowCursor rows =
        db_.openCursor(pickerSelect(db_.dialect(), {}, &values) + QStringLiteral(" ORDER BY k_nazwa_klucz, k_id"));
    while (rows.next())
        list.append({int(rows.integer(0)), rows.text(1)});
    return list;
}

KeysetPages Reservations::clientPages(const QString &search, int pageSize) const
{
    fillMissingSortKeys(db_, true);
    QVariantList values;
    QString sql = pickerSelect(db_.dialect(), search, &values);
    return KeysetPages(db_, std::move(sql), std::move(values), QStringLiteral("k_nazwa_klucz"), 2,
                       QStringLiteral("k_id"), pageSize);
}

bool Reservations::clashes(const Reservation &r, const QDate &setAsideDay) const
{
    QString sql = clashStatement();
    QVariantList values{r.isCar ? 1 : 0, r.vehicleId, fmt::sqlDate(r.to), fmt::sqlDate(r.from)};
    if (setAsideDay.isValid()) {
        sql += QStringLiteral(" AND NOT ") + shownOnDay;
        values << shownOnDayValues(setAsideDay);
    }
    const HalfDays wanted = r.halfDays();
    QSqlQuery q = db_.OpenQuery(sql, values);
    while (q.next()) {
        const HalfDays held = HalfDays::of(fmt::fromSqlDate(q.value(0)), q.value(1).toBool(),
                                           fmt::fromSqlDate(q.value(2)), q.value(3).toBool());
        if (held.overlaps(wanted))
            return true;
    }
    return false;
}

bool Reservations::insert(const Reservation &r)
{
    return db_.ExecuteSql(QStringLiteral("INSERT INTO rezerw (r_k_id, r_czy_auto, r_pojazd_id, r_data_od, r_data_do, "
                                         "r_rano_1, r_rano_2, r_aktualny) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                          {r.clientId, r.isCar ? 1 : 0, r.vehicleId, fmt::sqlDate(r.from), fmt::sqlDate(r.to),
                           r.fromMorning ? 1 : 0, r.toMorning ? 1 : 0});
}

Reservations::Outcome Reservations::book(const Reservation &r)
{
    return change(r, QDate());
}

Reservations::Outcome Reservations::change(const Reservation &r, const QDate &heldDay)
{
    if (r.halfDays().isEmpty())
        return Outcome::Empty;
    Transaction tx(db_);
    // Two desks booking the same vehicle at once take turns here, so the second sees the first.
    db_.lockRow(r.isCar ? QStringLiteral("auto") : QStringLiteral("przyczep"),
                r.isCar ? QStringLiteral("a_id") : QStringLiteral("p_id"), r.vehicleId);
    if (clashes(r, heldDay))
        return tx.failed() ? Outcome::Failed : Outcome::Taken;
    if (heldDay.isValid())
        cancel(r.isCar, r.vehicleId, heldDay);
    insert(r);
    return tx.commit() ? Outcome::Stored : Outcome::Failed;
}

bool Reservations::cancel(bool isCar, int vehicleId, const QDate &day)
{
    return db_.ExecuteSql(QStringLiteral("UPDATE rezerw SET r_aktualny = 0 WHERE r_czy_auto = ? AND r_pojazd_id = ? "
                                         "AND r_aktualny = 1 AND ") +
                              shownOnDay,
                          QVariantList{isCar ? 1 : 0, vehicleId} + shownOnDayValues(day));
}
