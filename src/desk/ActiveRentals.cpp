#include "desk/ActiveRentals.h"

#include "data/Database.h"
#include "data/Formats.h"

#include <QSqlQuery>

QList<ActiveRentalRow> ActiveRentals::all(Database &db)
{
    return load(db, {}, {});
}

QList<ActiveRentalRow> ActiveRentals::ofClient(Database &db, int clientId)
{
    return load(db, QStringLiteral(" AND w.w_k_id = ?"), {clientId});
}

QList<ActiveRentalRow> ActiveRentals::load(Database &db, const QString &filter, const QVariantList &values)
{
    const QString sql = QStringLiteral(
        "SELECT w.w_pojazd_id, 'P' typ, p.p_model || ' nr rejestr.: ' || p.p_nr_rej model, s.s_kwota, "
        "w.w_data_od, w.w_data_do, w.w_kaucja, w.w_s_id, w.w_k_id, w.w_id "
        "FROM przyczep p, wypozycz w, stawka s "
        "WHERE w.w_czy_auto = 0 AND p.p_id = w.w_pojazd_id AND w.w_zwrocono = 0 AND s.s_id = w.w_s_id%1 "
        "UNION ALL "
        "SELECT w.w_pojazd_id, 'S' typ, a.a_marka || ' ' || a.a_model || ' nr rejestr.: ' || a.a_nr_rej model, "
        "s.s_kwota, w.w_data_od, w.w_data_do, w.w_kaucja, w.w_s_id, w.w_k_id, w.w_id "
        "FROM auto a, wypozycz w, stawka s "
        "WHERE w.w_czy_auto = 1 AND a.a_id = w.w_pojazd_id AND w.w_zwrocono = 0 AND s.s_id = w.w_s_id%1 "
        "ORDER BY 10").arg(filter);
    QVariantList binds = values;
    binds += values;
    QList<ActiveRentalRow> rows;
    QSqlQuery q = db.OpenQuery(sql, binds);
    while (q.next()) {
        ActiveRentalRow r;
        r.vehicleId = q.value(0).toInt();
        r.kind = q.value(1).toString();
        r.model = q.value(2).toString();
        r.dailyRate = Money::fromSql(q.value(3));
        const QDate from = fmt::fromSqlDate(q.value(4));
        r.dueDate = fmt::fromSqlDate(q.value(5));
        r.days = (from.isValid() && r.dueDate.isValid()) ? int(from.daysTo(r.dueDate)) : 0;
        r.deposit = Money::fromSql(q.value(6));
        r.rateId = q.value(7).toInt();
        r.clientId = q.value(8).toInt();
        r.rentalId = q.value(9).toInt();
        rows.append(r);
    }
    return rows;
}
