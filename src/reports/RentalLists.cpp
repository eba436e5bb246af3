/*
 * Builds the SQL for the reports menu lists and runs it through reportrows::read, or hands the
 * open-rentals statement to KeysetPages for paging. The open-rentals select is shared. The full
 * list appends its own ORDER BY KLUCZ, W_ID, while the pages get the bare select together with the
 * key's name, the key's column index and W_ID as tie-breaker. The fees come from
 * SettingsDictionary and are joined into one text.
 */
#include "reports/RentalLists.h"

#include "data/Formats.h"
#include "data/Settings.h"
#include "reports/ReportRows.h"

namespace {

// The open rentals, wrapped so that pages can name the columns of both halves at once; the id
// comes first and the key last, a rental without the day counted as the earliest on every engine.
QString vehiclesOutSelect(bool overdueOnly)
{
    // With overdueOnly each half gets one placeholder for today, so a rental is overdue only when
    // its agreed day is strictly before today.
    const QString due = overdueOnly ? QStringLiteral(" AND w.w_data_do < ?") : QString();
    // The key is the rental day for the overdue list and the agreed return day otherwise.
    const QString key =
        overdueOnly ? QStringLiteral("COALESCE(w.w_data_od, '')") : QStringLiteral("COALESCE(w.w_data_do, '')");
    // Both halves list their columns in the same order, so UNION ALL lines them up under the car
    // half's aliases. The outer select ends in WHERE 1 = 1 so further conditions can follow with
    // AND.
    return QStringLiteral("SELECT * FROM (SELECT w.w_id AS W_ID, k.k_id AS K_ID, "
                          "k.k_nazwa || ', ' || COALESCE(k.k_firma, '') AS KLIENT, "
                          "w.w_data_od AS W_DATA_OD, w.w_data_do AS W_DATA_DO, "
                          "'s: ' || COALESCE(a.a_marka, '') || ' ' || COALESCE(a.a_model, '') || ', nr.rej.: ' || "
                          "COALESCE(a.a_nr_rej, '') AS POJAZD, ") +
           key +
           QStringLiteral(" AS KLUCZ "
                          "FROM wypozycz w JOIN klient k ON k.k_id = w.w_k_id JOIN auto a ON a.a_id = w.w_pojazd_id "
                          "WHERE w.w_czy_auto = 1 AND w.w_zwrocono = 0") +
           due +
           QStringLiteral(" UNION ALL "
                          "SELECT w.w_id, k.k_id, k.k_nazwa || ', ' || COALESCE(k.k_firma, ''), w.w_data_od, "
                          "w.w_data_do, "
                          "'p: ' || COALESCE(p.p_model, '') || ', nr.rej.: ' || COALESCE(p.p_nr_rej, '') || ' ', ") +
           key +
           QStringLiteral(
               " FROM wypozycz w JOIN klient k ON k.k_id = w.w_k_id JOIN przyczep p ON p.p_id = w.w_pojazd_id "
               "WHERE w.w_czy_auto = 0 AND w.w_zwrocono = 0") +
           due + QStringLiteral(") r WHERE 1 = 1");
}

QVariantList vehiclesOutValues(bool overdueOnly, const QDate &today)
{
    // Two equal values, one for each half's placeholder. Without overdueOnly the statement has no
    // placeholder and the list is empty.
    if (overdueOnly)
        return {fmt::sqlDate(today), fmt::sqlDate(today)};
    return {};
}

// KLUCZ's position in the select: W_ID 0, K_ID 1, KLIENT 2, W_DATA_OD 3, W_DATA_DO 4, POJAZD 5,
// KLUCZ 6. It must change with the column list.
const int vehiclesOutKeyIndex = 6;

} // namespace

report::Rows RentalLists::vehiclesOut(bool overdueOnly, const QDate &today) const
{
    return reportrows::read(db_, vehiclesOutSelect(overdueOnly) + QStringLiteral(" ORDER BY KLUCZ, W_ID"),
                            vehiclesOutValues(overdueOnly, today));
}

KeysetPages RentalLists::vehiclesOutPages(bool overdueOnly, const QDate &today, int pageSize) const
{
    return KeysetPages(db_, vehiclesOutSelect(overdueOnly), vehiclesOutValues(overdueOnly, today),
                       QStringLiteral("KLUCZ"), vehiclesOutKeyIndex, QStringLiteral("W_ID"), pageSize);
}

report::Rows RentalLists::rates() const
{
    return reportrows::read(db_, QStringLiteral("SELECT s_grupa AS S_GRUPA, s_okres AS S_OKRES, s_kwota AS S_KWOTA, "
                                                "s_kaucja AS S_KAUCJA, s_limit AS S_LIMIT, "
                                                "s_km_ponad_limit AS S_KM_PONAD_LIMIT "
                                                "FROM stawka WHERE s_aktualny = 1 ORDER BY s_id"));
}

QString RentalLists::feesText() const
{
    QString text;
    // Each current fee adds one line: its title, two tabs, the amount as toGroupedString writes
    // it, and " zł".
    for (const FeeRow &fee : SettingsDictionary(db_).currentFees())
        text += fee.title + QStringLiteral("\t\t") + fee.amount().toGroupedString() + QStringLiteral(" zł\n");
    if (!text.isEmpty())
        text = QStringLiteral("Dodatkowe opłaty: \n") + text;
    // Every fee line ends in a newline, so with any fee the text ends in one and that last newline
    // is cut. With no fee the text stays empty.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

report::Rows RentalLists::profit(bool isCar, const QDate &from, const QDate &to) const
{
    // Only returned rentals count, summed per vehicle, so a vehicle with no rental returned in the
    // span gets no line. Equal takings fall back to vehicle number and then to id.
    const QString sql =
        isCar ? QStringLiteral("SELECT a.a_id AS ID, a.a_nr AS NR, a.a_nr_rej AS NR_REJ, a.a_marka AS MARKA, "
                               "a.a_model AS MODEL, SUM(w.w_wplata) AS WPLYWY "
                               "FROM wypozycz w JOIN auto a ON a.a_id = w.w_pojazd_id "
                               "WHERE w.w_czy_auto = 1 AND w.w_zwrocono = 1 AND w.w_data_zwrotu >= ? "
                               "AND w.w_data_zwrotu <= ? "
                               "GROUP BY a.a_id, a.a_nr, a.a_nr_rej, a.a_marka, a.a_model "
                               "ORDER BY WPLYWY DESC, NR, ID")
              : QStringLiteral("SELECT p.p_id AS ID, p.p_nr AS NR, p.p_nr_rej AS NR_REJ, '' AS MARKA, "
                               "p.p_model AS MODEL, SUM(w.w_wplata) AS WPLYWY "
                               "FROM wypozycz w JOIN przyczep p ON p.p_id = w.w_pojazd_id "
                               "WHERE w.w_czy_auto = 0 AND w.w_zwrocono = 1 AND w.w_data_zwrotu >= ? "
                               "AND w.w_data_zwrotu <= ? "
                               "GROUP BY p.p_id, p.p_nr, p.p_nr_rej, p.p_model "
                               "ORDER BY WPLYWY DESC, NR, ID");
    return reportrows::read(db_, sql, {fmt::sqlDate(from), fmt::sqlDate(to)});
}
