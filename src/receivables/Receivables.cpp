#include "receivables/Receivables.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "data/NumberWidening.h"
#include "data/RowCursor.h"
#include "platform/Messages.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <utility>

namespace {

// The open amount, computed once for the condition, the sort and the answer.
const char *const arrearsSql =
    "SELECT w.w_id, v.typ, v.nr_rej, w.w_pojazd_id, w.w_nr_umowy, w.w_nr_umowy_temp, w.w_data_od, w.w_data_zwrotu, "
    "w.w_naleznosc - w.w_wplata AS kwota "
    "FROM wypozycz w JOIN ("
    "  SELECT 1 AS czy_auto, a_id AS id, 's' AS typ, a_nr_rej AS nr_rej FROM auto "
    "  UNION ALL SELECT 0, p_id, 'p', p_nr_rej FROM przyczep"
    ") v ON v.czy_auto = w.w_czy_auto AND v.id = w.w_pojazd_id "
    "WHERE w.w_k_id = ? AND w.w_zwrocono = 1 AND w.w_wplata <> w.w_naleznosc "
    "ORDER BY CASE WHEN w.w_naleznosc - w.w_wplata < 0 THEN 0 ELSE 1 END, w.w_data_zwrotu, "
    "substr(w.w_nr_umowy_temp, 4, 4), substr(w.w_nr_umowy_temp, 1, 2), w.w_nr_umowy, w.w_id";

} // namespace

QString Receivables::arrearsStatement()
{
    return QString::fromLatin1(arrearsSql);
}

QString Receivables::debtorsStatement()
{
    return QStringLiteral("SELECT k.k_id, k.k_nr, k.k_nazwa, k.k_firma, sum(w.w_naleznosc - w.w_wplata) "
                          "FROM wypozycz w JOIN klient k ON k.k_id = w.w_k_id "
                          "WHERE w.w_wplata <> w.w_naleznosc AND w.w_zwrocono = 1 "
                          "GROUP BY k.k_id, k.k_nr, k.k_nazwa, k.k_firma, k.k_nazwa_klucz "
                          "ORDER BY k.k_nazwa_klucz, k.k_id");
}

QString Receivables::debtorPageSelect()
{
    // Clients in the order of their stored sort key, those with arrears only: a page walks the
    // clients from where the last one stopped and looks up each one's unsettled rentals.
    return QStringLiteral("SELECT k.k_id AS K_ID, k.k_nr AS K_NR, k.k_nazwa AS K_NAZWA, k.k_firma AS K_FIRMA, "
                          "(SELECT sum(w.w_naleznosc - w.w_wplata) FROM wypozycz w WHERE w.w_k_id = k.k_id "
                          "AND w.w_zwrocono = 1 AND w.w_wplata <> w.w_naleznosc) AS DO_ZAPLATY, k.k_nazwa_klucz "
                          "FROM klient k WHERE EXISTS (SELECT 1 FROM wypozycz w WHERE w.w_k_id = k.k_id "
                          "AND w.w_zwrocono = 1 AND w.w_wplata <> w.w_naleznosc)");
}

KeysetPages Receivables::debtorPages(int pageSize) const
{
    fillMissingSortKeys(db_, false);
    return KeysetPages(db_, debtorPageSelect(), {}, QStringLiteral("k.k_nazwa_klucz"), 5, QStringLiteral("k.k_id"),
                       pageSize);
}

QList<ArrearsRow> Receivables::arrearsOf(int clientId) const
{
    QList<ArrearsRow> rows;
    QSqlQuery q = db_.OpenQuery(arrearsStatement(), {clientId});
    while (q.next()) {
        ArrearsRow r;
        r.rentalId = q.value(0).toInt();
        r.kind = q.value(1).toString();
        r.registration = q.value(2).toString();
        r.vehicleId = q.value(3).toInt();
        r.contractNumber = q.value(4).toString() + QLatin1Char('/') + q.value(5).toString();
        r.rentedOn = fmt::fromSqlDate(q.value(6));
        r.returnedOn = fmt::fromSqlDate(q.value(7));
        r.open = Money::fromSql(q.value(8));
        rows.append(r);
    }
    return rows;
}

Money Receivables::totalOf(int clientId) const
{
    return Money::fromSql(
        db_.readValue(QStringLiteral("SELECT sum(w_naleznosc - w_wplata) FROM wypozycz "
                                     "WHERE w_k_id = ? AND w_zwrocono = 1 AND w_wplata <> w_naleznosc"),
                      {clientId}));
}

QList<Debtor> Receivables::debtors() const
{
    fillMissingSortKeys(db_, false);
    QList<Debtor> list;
    RowCursor rows = db_.openCursor(debtorsStatement());
    while (rows.next())
        list.append(
            {int(rows.integer(0)), rows.text(1), rows.text(2), rows.text(3), Money::fromGrosze(rows.integer(4))});
    return list;
}

PaymentSpread Receivables::spread(const QList<ArrearsRow> &rows, Money paid, const QDate &today)
{
    PaymentSpread s;
    // What the credits give back is added to the money paid before any debt is reached; a
    // negative amount can only lower credits, never the debts.
    Money credits;
    for (const ArrearsRow &r : rows)
        if (r.open < Money())
            credits += r.open;
    Money forCredits = paid < credits ? paid : credits;
    Money forDebts = paid - forCredits;
    Money bookedTotal;
    QString lines;
    for (const ArrearsRow &r : rows) {
        Money &remaining = r.open < Money() ? forCredits : forDebts;
        Money booked;
        if (r.open < Money())
            booked = remaining < r.open ? r.open : remaining; // the larger of two negative amounts
        else
            booked = remaining < r.open ? remaining : r.open;
        remaining -= booked;
        bookedTotal += booked;
        lines += QStringLiteral("\r - umowa wypożyczenia nr ") + r.contractNumber;
        if (booked == r.open)
            lines += QStringLiteral(" - uregulowano należność;");
        else
            lines += QStringLiteral(" - pozostało do zapłaty ") + (r.open - booked).toString() + QStringLiteral("zł;");
        s.booked.append(booked);
    }
    // An amount the rentals cannot take is not booked on the balance either.
    s.paid = bookedTotal;
    s.confirmation = QStringLiteral("Dnia ") + fmt::date(today) + QStringLiteral(" do kasy wpłynęło ") +
                     s.paid.toString() + QStringLiteral("zł.\r\rZaległe należności za wypożyczenia: ") + lines;
    if (s.confirmation.endsWith(QLatin1Char(';')))
        s.confirmation.back() = QLatin1Char('.');
    return s;
}

bool Receivables::book(int clientId, const QList<ArrearsRow> &rows, const PaymentSpread &spread)
{
    Transaction tx(db_);
    db_.ExecuteSql(QStringLiteral("UPDATE klient SET k_saldo = k_saldo + ? WHERE k_id = ?"),
                   {spread.paid.toSql(), clientId});
    // Hundreds of rows: one statement, prepared once. Each row is paid only while it still owes
    // what the window showed: a payment or a return booked meanwhile on another desk leaves it
    // changed, and then nothing is booked and the window reads the arrears again.
    PreparedStatement pay(db_, QStringLiteral("UPDATE wypozycz SET w_wplata = w_wplata + ? WHERE w_id = ? "
                                              "AND w_zwrocono = 1 AND w_naleznosc - w_wplata = ?"));
    for (int i = 0; i < rows.size() && i < spread.booked.size() && !tx.failed(); ++i) {
        if (spread.booked[i].isZero())
            continue;
        if (pay.exec({spread.booked[i].toSql(), rows[i].rentalId, rows[i].open.toSql()}) && pay.rowsAffected() != 1) {
            db_.raceLost(QStringLiteral("Zaległości klienta zmieniły się w tej chwili na innym stanowisku.\r"
                                        "Wpłata nie została zapisana; sprawdź listę zaległości i wpisz ją ponownie."));
            return false;
        }
    }
    // Each vehicle's takings change by what its rentals took, in one statement per vehicle and in
    // the order of the ids, so that two payments on the same vehicles lock them in the same order.
    std::map<std::pair<bool, int>, Money> takings;
    for (int i = 0; i < rows.size() && i < spread.booked.size(); ++i)
        if (!spread.booked[i].isZero())
            takings[{rows[i].kind == QStringLiteral("s"), rows[i].vehicleId}] += spread.booked[i];
    for (const auto &[vehicle, amount] : takings) {
        if (tx.failed())
            break;
        if (vehicle.first)
            db_.ExecuteSql(QStringLiteral("UPDATE auto SET a_wplywy = coalesce(a_wplywy, 0) + ? WHERE a_id = ?"),
                           {amount.toSql(), vehicle.second});
        else
            db_.ExecuteSql(QStringLiteral("UPDATE przyczep SET p_wplywy = coalesce(p_wplywy, 0) + ? WHERE p_id = ?"),
                           {amount.toSql(), vehicle.second});
    }
    if (tx.commit())
        return true;
    // A lost connection has said so already, once.
    if (!db_.connectionLost())
        db_.messages().error(QStringLiteral("Wpłata nie została zapisana."));
    return false;
}

QString Receivables::changeText(Money change)
{
    return QStringLiteral("Pobrano za wysoką kwotę. \rDo zwrotu ") + change.toString() + QStringLiteral(" zł.");
}
