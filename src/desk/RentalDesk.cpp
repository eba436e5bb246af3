/*
 * Reads and writes the rental records behind the desk. It covers the checks before renting
 * (reservations, current rates, expiry of insurance dates, whether the vehicle is already out),
 * storing a rental with its monthly contract number, and the return and cancellation of an open
 * rental. Each of the three writers opens a Transaction and locks the client row first, then the
 * vehicle or the rental. Each checks again that the rental is still in the state it expects, and
 * reports a lost race through raceLost before returning 0 or false. The client's k_saldo moves by
 * the unpaid amount at each step, so a cancellation gives back exactly what the rental left
 * unpaid.
 */
#include "desk/RentalDesk.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Formats.h"
#include "data/NextId.h"
#include "platform/Messages.h"

#include <QSqlQuery>
#include <QStringList>

QString RentalDesk::monthText(const QDate &d)
{
    // The month key stored in w_nr_umowy_temp. The third month gives "03/" followed by the
    // four-digit year, and contract numbers count from 1 again within each key.
    return d.toString(QStringLiteral("MM/yyyy"));
}

QString RentalDesk::lastContractNumberStatement()
{
    // The highest number of the month is the last entry of the month in the index on
    // (month, number): one step, however many rentals the office keeps.
    return QStringLiteral("SELECT w_nr_umowy FROM wypozycz WHERE w_nr_umowy_temp = ? AND w_nr_umowy IS NOT NULL "
                          "ORDER BY w_nr_umowy DESC LIMIT 1");
}

int RentalDesk::nextContractNumber(const QDate &today) const
{
    // With no numbered rental in the month the value is null and the next number is 1; after 41 it
    // is 42.
    const QVariant last = ctx_.db->readValue(lastContractNumberStatement(), {monthText(today)});
    return (last.isNull() ? 0 : last.toInt()) + 1;
}

// Returns true when the rental should not go ahead. Reservations are read in stored order. If the
// first one is this client's and starts on the working date, the desk offers to mark it done and
// continues either way. Otherwise the first reservation starting on or after the working date is
// put to the user, and a "no" stops the rental. Reservations that started earlier are skipped, and
// no reservation at all means go ahead.
bool RentalDesk::CheckReservation(bool isCar, int vehicleId, int clientId, const QDate &workingDate)
{
    struct Row {
        int client;
        QDate from, to;
    };
    QList<Row> rows;
    QSqlQuery q = ctx_.db->OpenQuery(
        QStringLiteral("SELECT r_k_id, r_data_od, r_data_do FROM rezerw WHERE r_czy_auto = ? AND r_pojazd_id = ? "
                       "AND r_aktualny = 1 ORDER BY ") +
            ctx_.db->dialect().storedOrder(),
        {isCar ? 1 : 0, vehicleId});
    while (q.next())
        rows.append({q.value(0).toInt(), fmt::fromSqlDate(q.value(1)), fmt::fromSqlDate(q.value(2))});
    // The query is finished before the questions and the transaction below, so it does not stay
    // open across them.
    q.finish();
    if (rows.isEmpty())
        return false;

    if (rows.first().client == clientId && rows.first().from == workingDate) {
        if (ctx_.messages->ask(QStringLiteral("Pojazd był wcześniej zarezerwowany.\rCzy zapisać rezerwację jako "
                                              "zrealizowaną?"))) {
            Transaction tx(*ctx_.db);
            ctx_.db->ExecuteSql(QStringLiteral("UPDATE rezerw SET r_aktualny = 0 WHERE r_k_id = ? AND r_data_od = ?"),
                                {clientId, fmt::sqlDate(workingDate)});
            tx.commit();
        }
        return false;
    }
    for (const Row &r : rows) {
        if (r.from < workingDate)
            continue;
        return !ctx_.messages->ask(QStringLiteral("Pojazd jest zarezerwowany na termin ") + fmt::date(r.from) +
                                       QStringLiteral(" - ") + fmt::date(r.to) + QStringLiteral("\r") +
                                       QStringLiteral("Czy mimo to wypożyczyć?"),
                                   false);
    }
    return false;
}

bool RentalDesk::hasCurrentRates() const
{
    // An existence test: with no current rate no row comes back and the QVariant is invalid.
    return ctx_.db->readValue(QStringLiteral("SELECT 1 FROM stawka WHERE s_aktualny = 1 LIMIT 1")).isValid();
}

QString RentalDesk::vehicleGroup(bool isCar, int vehicleId) const
{
    return ctx_.db
        ->readValue(isCar ? QStringLiteral("SELECT a_grupa FROM auto WHERE a_id = ?")
                          : QStringLiteral("SELECT p_grupa FROM przyczep WHERE p_id = ?"),
                    {vehicleId})
        .toString();
}

Decimal RentalDesk::clientDiscountPercent(int clientId) const
{
    // k_rabat holds a fraction, so 0.15 becomes a 15 percent discount. A client with no row reads
    // as 0.
    const double fraction =
        ctx_.db->readValue(QStringLiteral("SELECT k_rabat FROM klient WHERE k_id = ?"), {clientId}).toDouble();
    // 0.15 * 100 is 15.000000000000002 in binary; keep what the office typed.
    return Decimal::fromDouble(fraction * 100.0);
}

RateTerms RentalDesk::rateTerms(int rateId) const
{
    RateTerms t;
    QSqlQuery q = ctx_.db->OpenQuery(
        QStringLiteral("SELECT s_kwota, s_kaucja, s_limit, s_km_ponad_limit FROM stawka WHERE s_id = ?"), {rateId});
    // A missing rate leaves every term at its default.
    if (q.next()) {
        t.amount = Money::fromSql(q.value(0));
        t.deposit = Money::fromSql(q.value(1));
        t.limit = q.value(2).toDouble();
        t.pricePerKm = Money::fromSql(q.value(3));
    }
    return t;
}

QString RentalDesk::vehicleLabel(bool isCar, int vehicleId) const
{
    QSqlQuery q = ctx_.db->OpenQuery(
        isCar ? QStringLiteral("SELECT trim(coalesce(a_marka, '') || ' ' || coalesce(a_model, '')), a_nr_rej "
                               "FROM auto WHERE a_id = ?")
              : QStringLiteral("SELECT coalesce(p_model, ''), p_nr_rej FROM przyczep WHERE p_id = ?"),
        {vehicleId});
    // The kind word always starts the label, and the name and the register number are added only
    // when present. A missing vehicle therefore gives just the kind word, which keeps the label
    // non-empty for the capitalisation below.
    QString label = isCar ? QStringLiteral("samochód") : QStringLiteral("przyczepa");
    if (q.next()) {
        if (!q.value(0).toString().isEmpty())
            label += QLatin1Char(' ') + q.value(0).toString();
        if (!q.value(1).toString().isEmpty())
            label += QStringLiteral(" (nr rejestr.: ") + q.value(1).toString() + QLatin1Char(')');
    }
    return label;
}

bool RentalDesk::isOut(bool isCar, int vehicleId) const
{
    return ctx_.db
        ->readValue(QStringLiteral("SELECT 1 FROM wypozycz WHERE w_pojazd_id = ? AND w_czy_auto = ? AND w_zwrocono = 0 "
                                   "LIMIT 1"),
                    {vehicleId, isCar ? 1 : 0})
        .isValid();
}

QString RentalDesk::settledElsewhereText()
{
    return QStringLiteral("To wypożyczenie zostało już zwrócone lub anulowane na innym stanowisku.\r"
                          "Nic nie zostało zapisane; lista wypożyczeń zostanie odświeżona.");
}

QString RentalDesk::alreadyOutText(bool isCar, int vehicleId) const
{
    QString label = vehicleLabel(isCar, vehicleId);
    label[0] = label[0].toUpper();
    return label + (isCar ? QStringLiteral(" jest już wypożyczony.") : QStringLiteral(" jest już wypożyczona.")) +
           QStringLiteral("\rPrzed kolejnym wypożyczeniem należy przyjąć jego zwrot lub anulować wypożyczenie.");
}

QStringList RentalDesk::expiryQuestions(bool isCar, int vehicleId, const QDate &today, int days) const
{
    QStringList out;
    QSqlQuery q =
        ctx_.db->OpenQuery(isCar ? QStringLiteral("SELECT a_ac, a_oc, a_btp, a_zk FROM auto WHERE a_id = ?")
                                 : QStringLiteral("SELECT p_ac, p_oc, p_btp, p_zk FROM przyczep WHERE p_id = ?"),
                           {vehicleId});
    if (!q.next())
        return out;
    // The names follow the four selected columns in order, so the column list and this table must
    // stay aligned.
    static const char *names[] = {"AC", "OC", "BTP", "Zielonej Karty"};
    for (int i = 0; i < 4; ++i) {
        const QDate d = fmt::fromSqlDate(q.value(i));
        if (!d.isValid())
            continue;
        const QString what = QStringLiteral("Ważność %1 ").arg(QString::fromUtf8(names[i]));
        // Past the date means expired. Otherwise it warns when the date falls within the rental:
        // with 7 days, a date six days ahead gives the "wygasa" question. Empty or unreadable
        // dates are skipped.
        if (today > d)
            out << what + QStringLiteral("wygasła.\rCzy mimo to wypożyczyć pojazd?");
        else if (today.addDays(days) >= d)
            out << what + QStringLiteral("wygasa ") + fmt::date(d) + QStringLiteral("\rCzy mimo to wypożyczyć pojazd?");
    }
    return out;
}

int RentalDesk::recordRental(const RentalEntry &e, const QDate &today, int *contractNumber)
{
    Database &db = *ctx_.db;
    Transaction tx(db);
    // On a shared database the client, the vehicle and then the rentals' counter are held until
    // the rental is stored, always in this order: a second desk renting the same vehicle waits and
    // then finds it out; contract numbers are read while the counter is held.
    db.lockRow(QStringLiteral("klient"), QStringLiteral("k_id"), e.clientId);
    // The vehicle row is locked second, in the same order as the comment above requires.
    db.lockRow(e.isCar ? QStringLiteral("auto") : QStringLiteral("przyczep"),
               e.isCar ? QStringLiteral("a_id") : QStringLiteral("p_id"), e.vehicleId);
    // A failed lock leaves the transaction failed, and nothing is written.
    if (tx.failed())
        return 0;
    // Checked again under the locks, because another desk may have rented the vehicle since the
    // dialog opened.
    if (isOut(e.isCar, e.vehicleId)) {
        db.raceLost(alreadyOutText(e.isCar, e.vehicleId));
        return 0;
    }
    double odometer = 0;
    // Only a car carries an odometer; a trailer's starting reading stays 0.
    if (e.isCar)
        odometer = db.readValue(QStringLiteral("SELECT a_licznik FROM auto WHERE a_id = ?"), {e.vehicleId}).toDouble();
    const int id = NextId(db, QStringLiteral("WYPOZYCZ"));
    // NextId returns 0 when it could not hand out an id, and the rental is abandoned.
    if (id == 0)
        return 0;
    const int number = nextContractNumber(today);
    // The due date is the start plus the agreed days, and the return date starts out equal to the
    // start. The closing reading and the returned flag are written as literal zeros.
    db.ExecuteSql(QStringLiteral("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_s_id, w_kaucja, "
                                 "w_data_od, w_data_do, w_data_zwrotu, w_naleznosc, w_wplata, w_rabat, w_licznik1, "
                                 "w_licznik2, w_zwrocono, w_trasa, w_godzina, w_nr_umowy, w_nr_umowy_temp) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?)"),
                  {id, e.clientId, e.vehicleId, e.isCar ? 1 : 0, e.rateId, e.deposit.toSql(), fmt::sqlDate(e.start),
                   fmt::sqlDate(e.start.addDays(e.days)), fmt::sqlDate(e.start), e.due.toSql(), e.paid.toSql(),
                   e.discountPercent.toDouble(), odometer, e.route, fmt::sqlTime(e.time), number, monthText(today)});
    // The balance drops by what was left unpaid: due 300 with 100 paid lowers it by 200. The start
    // date is also recorded as the client's last rental.
    db.ExecuteSql(QStringLiteral("UPDATE klient SET k_saldo = coalesce(k_saldo, 0) - ?, k_ost_wyp = ? WHERE k_id = ?"),
                  {(e.due - e.paid).toSql(), fmt::sqlDate(e.start), e.clientId});
    // Any fee rows for this id are cleared before the chosen fees are inserted, one row per fee
    // id.
    db.ExecuteSql(QStringLiteral("DELETE FROM oplaty WHERE o_w_id = ?"), {id});
    for (int fee : e.feeIds)
        db.ExecuteSql(QStringLiteral("INSERT INTO oplaty (o_sl_id, o_w_id) VALUES (?, ?)"), {fee, id});
    if (!tx.commit())
        return 0;
    // The contract number is handed back only after a successful commit, and only when the caller
    // passed a pointer.
    if (contractNumber)
        *contractNumber = number;
    return id;
}

namespace {
// openRental(int) reads these columns by position, so their order is part of the contract. The
// ninth is the amount still unpaid.
const char *openRentalColumns = "SELECT w_id, w_k_id, w_s_id, w_data_od, w_data_do, w_godzina, w_kaucja, w_wplata, "
                                "w_naleznosc - w_wplata, w_rabat, w_licznik1, w_pojazd_id, w_czy_auto FROM wypozycz ";
} // namespace

std::optional<OpenRental> RentalDesk::openRental(bool isCar, int vehicleId) const
{
    // Looks up the open rental of this vehicle of this kind. With none the result is empty;
    // otherwise the full record is read by id.
    const QVariant id = ctx_.db->readValue(
        QStringLiteral("SELECT w_id FROM wypozycz WHERE w_pojazd_id = ? AND w_czy_auto = ? AND w_zwrocono = 0"),
        {vehicleId, isCar ? 1 : 0});
    if (!id.isValid())
        return std::nullopt;
    return openRental(id.toInt());
}

QString RentalDesk::rentalLabel(int rentalId) const
{
    // LEFT JOINs keep the rental even when its client or vehicle row is missing. Each vehicle join
    // applies only to its kind, so COALESCE takes the register number of whichever one matched.
    QSqlQuery q = ctx_.db->OpenQuery(
        QStringLiteral("SELECT w.w_nr_umowy, w.w_nr_umowy_temp, COALESCE(a.a_nr_rej, p.p_nr_rej), k.k_nazwa "
                       "FROM wypozycz w LEFT JOIN klient k ON k.k_id = w.w_k_id "
                       "LEFT JOIN auto a ON w.w_czy_auto = 1 AND a.a_id = w.w_pojazd_id "
                       "LEFT JOIN przyczep p ON w.w_czy_auto = 0 AND p.p_id = w.w_pojazd_id WHERE w.w_id = ?"),
        {rentalId});
    if (!q.next())
        return {};
    QStringList parts;
    // The contract part is added only for a numbered rental: number 7 with month key M gives
    // "Umowa nr 7/M".
    if (!q.value(0).isNull())
        parts << QStringLiteral("Umowa nr ") + q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
    parts << q.value(2).toString() << q.value(3).toString();
    // Missing register numbers or client names come back empty and are dropped, so no stray
    // separators are left.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

std::optional<OpenRental> RentalDesk::openRental(int rentalId) const
{
    // Only a rental not yet returned is found; a returned or unknown id gives nothing.
    QSqlQuery q = ctx_.db->OpenQuery(
        QLatin1String(openRentalColumns) + QStringLiteral("WHERE w_id = ? AND w_zwrocono = 0"), {rentalId});
    if (!q.next())
        return std::nullopt;
    OpenRental r;
    r.id = q.value(0).toInt();
    r.clientId = q.value(1).toInt();
    r.rateId = q.value(2).toInt();
    r.from = fmt::fromSqlDate(q.value(3));
    r.due = fmt::fromSqlDate(q.value(4));
    r.time = fmt::fromSqlTime(q.value(5));
    r.deposit = Money::fromSql(q.value(6));
    r.paid = Money::fromSql(q.value(7));
    r.unpaid = Money::fromSql(q.value(8));
    r.discountPercent = Decimal::fromDouble(q.value(9).toDouble());
    r.odometerAtRenting = Decimal::fromDouble(q.value(10).toDouble());
    r.vehicleId = q.value(11).toInt();
    r.isCar = q.value(12).toInt() != 0;
    // The first query is finished before the fee query runs on the same database.
    q.finish();
    QSqlQuery f = ctx_.db->OpenQuery(QStringLiteral("SELECT o_sl_id FROM oplaty WHERE o_w_id = ?"), {r.id});
    while (f.next())
        r.feeIds << f.value(0).toInt();
    return r;
}

bool RentalDesk::recordReturn(const ReturnEntry &e)
{
    Database &db = *ctx_.db;
    Transaction tx(db);
    // Another desk may have returned or cancelled the rental since the return window opened.
    db.lockRow(QStringLiteral("klient"), QStringLiteral("k_id"), e.clientId);
    // The dialect's row lock is appended, and the w_zwrocono = 0 condition makes an already
    // returned or deleted rental come back as no value.
    const QVariant unpaid = db.readValue(QStringLiteral("SELECT w_naleznosc - w_wplata FROM wypozycz "
                                                        "WHERE w_id = ? AND w_zwrocono = 0") +
                                             db.dialect().forUpdate(),
                                         {e.rentalId});
    if (tx.failed())
        return false;
    if (!unpaid.isValid()) {
        db.raceLost(settledElsewhereText());
        return false;
    }
    // The balance in one step: it gets back what the rental left unpaid at renting and takes what
    // the settlement leaves unpaid.
    db.ExecuteSql(QStringLiteral("UPDATE klient SET k_saldo = coalesce(k_saldo, 0) + ? - ?, "
                                 "k_ilosc_trans = coalesce(k_ilosc_trans, 0) + 1 WHERE k_id = ?"),
                  {Money::fromSql(unpaid).toSql(), (e.totalDue - e.totalPaid).toSql(), e.clientId});
    db.ExecuteSql(
        QStringLiteral("UPDATE wypozycz SET w_licznik2 = ?, w_naleznosc = ?, w_wplata = ?, w_data_zwrotu = ?, "
                       "w_zwrocono = 1 WHERE w_id = ?"),
        {e.odometer, e.totalDue.toSql(), e.totalPaid.toSql(), fmt::sqlDate(e.returnDate), e.rentalId});
    // The rental's fee rows are replaced by the fees chosen at return.
    db.ExecuteSql(QStringLiteral("DELETE FROM oplaty WHERE o_w_id = ?"), {e.rentalId});
    for (int fee : e.feeIds)
        db.ExecuteSql(QStringLiteral("INSERT INTO oplaty (o_sl_id, o_w_id) VALUES (?, ?)"), {fee, e.rentalId});
    if (e.isCar)
        // A reading left at 0, or mistyped lower, must not wipe the car's odometer.
        db.ExecuteSql(QStringLiteral("UPDATE auto SET a_licznik = CASE WHEN coalesce(a_licznik, 0) > ? THEN a_licznik "
                                     "ELSE ? END, a_wplywy = coalesce(a_wplywy, 0) + ? WHERE a_id = ?"),
                      {e.odometer, e.odometer, e.totalPaid.toSql(), e.vehicleId});
    else
        db.ExecuteSql(QStringLiteral("UPDATE przyczep SET p_wplywy = coalesce(p_wplywy, 0) + ? WHERE p_id = ?"),
                      {e.totalPaid.toSql(), e.vehicleId});
    return tx.commit();
}

bool RentalDesk::cancelRental(int rentalId)
{
    Database &db = *ctx_.db;
    Transaction tx(db);
    // The client first, as every operation takes it, then the rental itself.
    db.lockRow(QStringLiteral("klient"), QStringLiteral("k_id"),
               db.readValue(QStringLiteral("SELECT w_k_id FROM wypozycz WHERE w_id = ?"), {rentalId}));
    QSqlQuery q = db.OpenQuery(
        QStringLiteral("SELECT w_k_id, w_naleznosc - w_wplata FROM wypozycz WHERE w_id = ? AND w_zwrocono = 0") +
            db.dialect().forUpdate(),
        {rentalId});
    if (!q.next()) {
        // A failed transaction is not reported as a rental settled elsewhere; only a clean miss
        // is.
        if (!tx.failed())
            db.raceLost(settledElsewhereText());
        return false;
    }
    const int clientId = q.value(0).toInt();
    const Money unpaid = Money::fromSql(q.value(1));
    // The values are taken and the query finished before the same rental row is deleted.
    q.finish();
    db.ExecuteSql(QStringLiteral("DELETE FROM wypozycz WHERE w_id = ?"), {rentalId});
    // The client gets back the amount the rental left unpaid, undoing the charge made at renting.
    db.ExecuteSql(QStringLiteral("UPDATE klient SET k_saldo = coalesce(k_saldo, 0) + ? WHERE k_id = ?"),
                  {unpaid.toSql(), clientId});
    return tx.commit();
}
