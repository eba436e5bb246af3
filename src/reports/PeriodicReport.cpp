#include "reports/PeriodicReport.h"

#include "data/Formats.h"
#include "reports/ReportRows.h"

QString PeriodicReport::statement()
{
    // Every rental is a line of its own (UNION ALL, the rental's id selected): two equal
    // rentals never fold into one line.
    // Only the printed columns are read, which keeps a year's lines small in memory.
    static const QString sql = QStringLiteral(
        "SELECT K_NR, KLIENT, POJAZD, NR_REJ, W_WPLATA FROM ("
        "SELECT k.k_nr AS K_NR, k.k_nazwa || ', ' || COALESCE(k.k_firma, '') AS KLIENT, "
        "'s: ' || COALESCE(a.a_marka, '') || ' ' || COALESCE(a.a_model, '') AS POJAZD, a.a_nr_rej AS NR_REJ, "
        "w.w_wplata AS W_WPLATA, w.w_data_zwrotu AS W_DATA_ZWROTU, w.w_nr_umowy AS W_NR_UMOWY, w.w_id AS W_ID "
        "FROM wypozycz w JOIN klient k ON k.k_id = w.w_k_id JOIN auto a ON a.a_id = w.w_pojazd_id "
        "WHERE w.w_czy_auto = 1 AND w.w_zwrocono = 1 AND w.w_data_zwrotu >= ? AND w.w_data_zwrotu <= ? "
        "UNION ALL "
        "SELECT k.k_nr, k.k_nazwa || ', ' || COALESCE(k.k_firma, ''), 'p: ' || COALESCE(p.p_model, '') || ' ', "
        "p.p_nr_rej, w.w_wplata, w.w_data_zwrotu, w.w_nr_umowy, w.w_id "
        "FROM wypozycz w JOIN klient k ON k.k_id = w.w_k_id JOIN przyczep p ON p.p_id = w.w_pojazd_id "
        "WHERE w.w_czy_auto = 0 AND w.w_zwrocono = 1 AND w.w_data_zwrotu >= ? AND w.w_data_zwrotu <= ? "
        ") r ORDER BY W_DATA_ZWROTU, W_NR_UMOWY, W_ID");
    return sql;
}

report::Rows PeriodicReport::lines(const QDate &from, const QDate &to) const
{
    const QVariant od = fmt::sqlDate(from);
    const QVariant doDay = fmt::sqlDate(to);
    return reportrows::read(db_, statement(), {od, doDay, od, doDay});
}

Money PeriodicReport::takings(const report::Rows &lines)
{
    return reportrows::sum(lines, QStringLiteral("W_WPLATA"));
}
