#include "masterdata/ArchiveStore.h"

#include "data/Database.h"

#include <QSqlQuery>

namespace {

report::Rows read(Database &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = db.OpenQuery(sql, values);
    return report::readRows(q);
}

} // namespace

ArchiveHeader ArchiveStore::client(int clientId) const
{
    ArchiveHeader h;
    QSqlQuery q = db_.OpenQuery(
        QStringLiteral("SELECT k_nr, k_nazwa, k_firma, k_ilosc_trans FROM klient WHERE k_id = ?"), {clientId});
    if (q.next()) {
        h.nr = q.value(0).toString();
        h.name = q.value(1).toString();
        h.company = q.value(2).toString();
        h.transactions = q.value(3).toLongLong();
    }
    return h;
}

ArchiveHeader ArchiveStore::vehicle(bool isCar, int vehicleId) const
{
    ArchiveHeader h;
    QSqlQuery q =
        db_.OpenQuery(isCar ? QStringLiteral("SELECT a_nr, a_nr_rej, a_marka, a_model FROM auto WHERE a_id = ?")
                            : QStringLiteral("SELECT p_nr, p_nr_rej, '', p_model FROM przyczep WHERE p_id = ?"),
                      {vehicleId});
    if (q.next()) {
        h.nr = q.value(0).toString();
        h.name = q.value(1).toString();
        h.company = q.value(2).toString();
        h.model = q.value(3).toString();
    }
    return h;
}

namespace {

// Every rental is a line of its own (UNION ALL): two equal rentals never fold into one. A rental
// still out has no return date yet, whatever its return column holds. Wrapped, so that pages
// can name the columns of both halves at once. The id comes first and the key last, for pages;
// a rental without a date is the oldest on every engine.
const char *const clientRentalsSql =
    "SELECT * FROM ("
    "SELECT w.w_id AS W_ID, a.a_id AS ID, a.a_nr AS NR, 's' AS TYP, "
    "COALESCE(a.a_marka, '') || ' ' || COALESCE(a.a_model, '') AS MODEL, w.w_data_od AS W_DATA_OD, "
    "CASE WHEN w.w_zwrocono = 1 THEN w.w_data_zwrotu END AS W_DATA_ZWROTU, w.w_wplata AS W_WPLATA, "
    "COALESCE(w.w_data_od, '') AS KLUCZ "
    "FROM wypozycz w JOIN auto a ON a.a_id = w.w_pojazd_id WHERE w.w_czy_auto = 1 AND w.w_k_id = ? "
    "UNION ALL "
    "SELECT w.w_id, p.p_id, p.p_nr, 'p', COALESCE(p.p_model, '') || ' ', w.w_data_od, "
    "CASE WHEN w.w_zwrocono = 1 THEN w.w_data_zwrotu END, w.w_wplata, COALESCE(w.w_data_od, '') "
    "FROM wypozycz w JOIN przyczep p ON p.p_id = w.w_pojazd_id WHERE w.w_czy_auto = 0 AND w.w_k_id = ?"
    ") r WHERE 1 = 1";
const int clientKeyIndex = 8;

// Read through the index on the vehicle, its returned rentals and the same key, newest first.
const char *const vehicleRentalsSql =
    "SELECT w.w_id AS W_ID, k.k_id AS K_ID, k.k_nr AS K_NR, "
    "COALESCE(k.k_nazwa, '') || ', ' || COALESCE(k.k_firma, '') AS KLIENT, "
    "w.w_data_od AS W_DATA_OD, w.w_data_zwrotu AS W_DATA_ZWROTU, w.w_wplata AS W_WPLATA, "
    "COALESCE(w.w_data_zwrotu, '') AS KLUCZ "
    "FROM wypozycz w JOIN klient k ON k.k_id = w.w_k_id "
    "WHERE w.w_czy_auto = ? AND w.w_pojazd_id = ? AND w.w_zwrocono = 1";
const char *const vehicleKey = "COALESCE(w.w_data_zwrotu, '')";
const int vehicleKeyIndex = 7;

} // namespace

report::Rows ArchiveStore::clientRentals(int clientId) const
{
    return read(db_, QLatin1String(clientRentalsSql) + QStringLiteral(" ORDER BY KLUCZ DESC, W_ID DESC"),
                {clientId, clientId});
}

KeysetPages ArchiveStore::clientRentalPages(int clientId, int pageSize) const
{
    KeysetPages pages(db_, QLatin1String(clientRentalsSql), {clientId, clientId}, QStringLiteral("KLUCZ"),
                      clientKeyIndex, QStringLiteral("W_ID"), pageSize);
    pages.setDescending(true);
    return pages;
}

report::Rows ArchiveStore::vehicleRentals(bool isCar, int vehicleId) const
{
    return read(db_,
                QLatin1String(vehicleRentalsSql) + QStringLiteral(" ORDER BY ") + QLatin1String(vehicleKey) +
                    QStringLiteral(" DESC, w.w_id DESC"),
                {isCar ? 1 : 0, vehicleId});
}

KeysetPages ArchiveStore::vehicleRentalPages(bool isCar, int vehicleId, int pageSize) const
{
    KeysetPages pages(db_, QLatin1String(vehicleRentalsSql), {isCar ? 1 : 0, vehicleId}, QLatin1String(vehicleKey),
                      vehicleKeyIndex, QStringLiteral("w.w_id"), pageSize);
    pages.setDescending(true);
    return pages;
}
