#include "reservations/Reservations.h"

#include "data/Database.h"
#include "data/Formats.h"

#include <QCollator>
#include <QSqlQuery>
#include <algorithm>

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

    const QDate lastDay = firstDay.addDays(6);
    const qint64 weekFirst = 2 * firstDay.toJulianDay();
    QSqlQuery q = db_.OpenQuery(
        QStringLiteral("SELECT r.r_pojazd_id, k.k_nazwa, k.k_firma, r.r_data_od, r.r_rano_1, r.r_data_do, r.r_rano_2 "
                       "FROM rezerw r JOIN klient k ON k.k_id = r.r_k_id "
                       "WHERE r.r_czy_auto = ? AND r.r_aktualny = 1 AND r.r_data_do >= ? AND r.r_data_od <= ? "
                       "ORDER BY r.r_data_od, r.r_data_do"),
        {isCar ? 1 : 0, fmt::sqlDate(firstDay), fmt::sqlDate(lastDay)});
    while (q.next()) {
        const auto it = indexOf.constFind(q.value(0).toInt());
        if (it == indexOf.cend())
            continue;
        WeekVehicle &w = vehicles[*it];
        const QString text = label(q.value(1).toString(), q.value(2).toString());
        const HalfDays held = HalfDays::of(fmt::fromSqlDate(q.value(3)), q.value(4).toBool(),
                                           fmt::fromSqlDate(q.value(5)), q.value(6).toBool());
        const qint64 from = std::max(held.first, weekFirst);
        const qint64 to = std::min(held.last, weekFirst + 13);
        for (qint64 h = from; h <= to; ++h) {
            const auto day = size_t((h - weekFirst) / 2);
            ((h - weekFirst) % 2 == 0 ? w.morning : w.afternoon)[day] = text;
        }
    }
    return vehicles;
}

QList<ClientChoice> Reservations::clients() const
{
    QList<ClientChoice> list;
    QSqlQuery q = db_.OpenQuery(QStringLiteral("SELECT k_id, k_nazwa, k_firma FROM klient WHERE k_aktualny = 1"));
    while (q.next())
        list.append({q.value(0).toInt(), label(q.value(1).toString(), q.value(2).toString())});
    const QCollator &collator = fmt::polishCollator();
    QList<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        keys.append({collator.sortKey(list[i].label), i});
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
    QList<ClientChoice> sorted;
    sorted.reserve(list.size());
    for (const auto &k : keys)
        sorted.append(list[k.second]);
    return sorted;
}

bool Reservations::clashes(const Reservation &r, const QDate &setAsideDay) const
{
    QString sql = QStringLiteral("SELECT r_data_od, r_rano_1, r_data_do, r_rano_2 FROM rezerw "
                                 "WHERE r_czy_auto = ? AND r_pojazd_id = ? AND r_aktualny = 1 "
                                 "AND r_data_od <= ? AND r_data_do >= ?");
    QVariantList values{r.isCar ? 1 : 0, r.vehicleId, fmt::sqlDate(r.to), fmt::sqlDate(r.from)};
    if (setAsideDay.isValid()) {
        sql += QStringLiteral(" AND NOT (r_data_od <= ? AND r_data_do >= ?)");
        values << fmt::sqlDate(setAsideDay) << fmt::sqlDate(setAsideDay);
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
                                         "AND r_aktualny = 1 AND r_data_od <= ? AND r_data_do >= ?"),
                          {isCar ? 1 : 0, vehicleId, fmt::sqlDate(day), fmt::sqlDate(day)});
}
