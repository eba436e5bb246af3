/*
 * Loads the open rentals of cars and trailers as rows for the desk's grid. all() and ofClient()
 * both build their statement through statement() and hand it, with its bound values, to load().
 * load() walks a row cursor and maps each column by its position. The two halves of the UNION ALL
 * must therefore keep the same column order as load() reads them.
 */
#include "desk/ActiveRentals.h"

#include "data/Database.h"
#include "data/Formats.h"

QList<ActiveRentalRow> ActiveRentals::all(Database &db)
{
    return load(db, statement(false), {});
}

QList<ActiveRentalRow> ActiveRentals::ofClient(Database &db, int clientId)
{
    // The id is bound twice because the %1 filter lands in both halves of the UNION ALL, and each
    // half has its own placeholder.
    return load(db, statement(true), {clientId, clientId});
}

QString ActiveRentals::statement(bool ofOneClient)
{
    // With no client the filter is empty and both %1 vanish. "ORDER BY 10" sorts the whole union
    // by its tenth column, w.w_id, so cars and trailers come mixed in rental id order.
    const QString filter = ofOneClient ? QStringLiteral(" AND w.w_k_id = ?") : QString();
    // The open rentals first, from the index that holds only them and every column the grid
    // needs, then their vehicle and rate by id: the history of returned rentals is never read.
    // CROSS JOIN keeps the engine to that order.
    const QString sql =
        QStringLiteral(
            "SELECT w.w_pojazd_id, 'P' typ, p.p_model || ' nr rejestr.: ' || p.p_nr_rej model, s.s_kwota, "
            "w.w_data_od, w.w_data_do, w.w_kaucja, w.w_s_id, w.w_k_id, w.w_id "
            "FROM wypozycz w CROSS JOIN przyczep p CROSS JOIN stawka s "
            "WHERE w.w_czy_auto = 0 AND w.w_zwrocono = 0 AND p.p_id = w.w_pojazd_id AND s.s_id = w.w_s_id%1 "
            "UNION ALL "
            "SELECT w.w_pojazd_id, 'S' typ, a.a_marka || ' ' || a.a_model || ' nr rejestr.: ' || a.a_nr_rej model, "
            "s.s_kwota, w.w_data_od, w.w_data_do, w.w_kaucja, w.w_s_id, w.w_k_id, w.w_id "
            "FROM wypozycz w CROSS JOIN auto a CROSS JOIN stawka s "
            "WHERE w.w_czy_auto = 1 AND w.w_zwrocono = 0 AND a.a_id = w.w_pojazd_id AND s.s_id = w.w_s_id%1 "
            "ORDER BY 10")
            .arg(filter);
    return sql;
}

QList<ActiveRentalRow> ActiveRentals::load(Database &db, const QString &sql, const QVariantList &values)
{
    QList<ActiveRentalRow> rows;
    RowCursor q = db.openCursor(sql, values);
    // Only the first ten characters are parsed as an ISO date, so a stored time part is ignored.
    // An unreadable value gives an invalid QDate.
    const auto date = [&q](int column) { return QDate::fromString(q.text(column).left(10), Qt::ISODate); };
    while (q.next()) {
        ActiveRentalRow r;
        r.vehicleId = int(q.integer(0));
        r.kind = q.text(1);
        r.model = q.text(2);
        // The rate and the deposit are read as whole grosze through the cursor's integer accessor.
        r.dailyRate = Money::fromGrosze(q.integer(3));
        const QDate from = date(4);
        r.dueDate = date(5);
        // From the 3rd to the 10th gives 7. If either date is invalid the row shows 0 days instead
        // of a wrong count.
        r.days = (from.isValid() && r.dueDate.isValid()) ? int(from.daysTo(r.dueDate)) : 0;
        r.deposit = Money::fromGrosze(q.integer(6));
        r.rateId = int(q.integer(7));
        r.clientId = int(q.integer(8));
        r.rentalId = int(q.integer(9));
        rows.append(r);
    }
    return rows;
}
