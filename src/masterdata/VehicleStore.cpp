/*
 * Reads and writes car rows in table auto or trailer rows in przyczep. Each column is the kind's
 * prefix, a_ or p_, plus a suffix, through column(). writtenColumns and valuesOf build parallel
 * lists in the same order, which insert and update bind to placeholders, so a change to one needs
 * the same change to the other. No statement here deletes a row. markNotCurrent sets the current
 * flag to 0, and the list, pick and number-lookup queries read only rows with the flag at 1.
 * insert takes a new id with NextId inside a transaction and checks the number again before
 * writing.
 */
#include "masterdata/VehicleStore.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "data/NextId.h"
#include "masterdata/RegisterNumber.h"

#include <QSqlRecord>

namespace {

// A box never hands a NULL text to a statement: an empty box is stored as an empty text.
QVariant textValue(const QString &s)
{
    // isNull holds only for a default-built QString, such as the group record() produces when none
    // is chosen, not for an empty one typed in a box.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

} // namespace

QStringList VehicleStore::textColumns() const
{
    // This order fixes the position of each text in writtenColumns and valuesOf; load looks
    // columns up by name, so the order does not matter there.
    if (isCar())
        return {"a_marka",         "a_model",          "a_rocznik",         "a_nr_rej",
                "a_nr_vin",        "a_nr_silnika",     "a_nr_kp",           "a_nr_dr",
                "a_nr_zk",         "a_ol_silnik",      "a_ol_sil_wymiana1", "a_ol_sil_wymiana2",
                "a_ol_skrzynia",   "a_ol_sk_wymiana1", "a_ol_sk_wymiana2",  "a_plyn",
                "a_plyn_wymiana1", "a_plyn_wymiana2",  "a_rozrzad",         "a_ogumienie"};
    return {"p_nr_rej",  "p_model",     "p_masa_c",      "p_ladownosc",  "p_szerokosc", "p_wysokosc",
            "p_dlugosc", "p_ogumienie", "p_zawieszenie", "p_liczba_osi", "p_nr_zk",     "p_nr_dr"};
}

QStringList VehicleStore::dateColumns() const
{
    const QString p = isCar() ? QStringLiteral("a_") : QStringLiteral("p_");
    return {p + "ac", p + "oc", p + "btp", p + "zk", p + "data"};
}

QString VehicleStore::column(const char *suffix) const
{
    return (isCar() ? QStringLiteral("a_") : QStringLiteral("p_")) + QLatin1String(suffix);
}

// Order: number, group, the texts, the five dates, odometer or brake, amount, notes. That makes 30
// columns for a car and 22 for a trailer. id and the current flag are left out, so update never
// changes them and insert adds them itself.
QStringList VehicleStore::writtenColumns() const
{
    QStringList cols{column("nr"), column("grupa")};
    cols << textColumns() << dateColumns();
    if (isCar())
        cols << QStringLiteral("a_licznik");
    else
        cols << QStringLiteral("p_hamulec");
    cols << column("wplywy") << column("uwagi");
    return cols;
}

// Must yield exactly one value per column of writtenColumns, in the same order. The brake is
// stored as 1 or 0.
QVariantList VehicleStore::valuesOf(const VehicleRecord &r) const
{
    QVariantList values{textValue(r.nr), textValue(r.grupa)};
    for (const QString &c : textColumns())
        values << textValue(r.text(c));
    for (const QString &c : dateColumns())
        values << fmt::sqlDate(r.date(c));
    if (isCar())
        values << r.licznik;
    else
        values << (r.hamulec ? 1 : 0);
    values << r.wplywy.toSql() << textValue(r.uwagi);
    return values;
}

QString VehicleStore::NextFreeNr()
{
    // For cars the maximum covers every row, including those no longer current; for trailers it
    // covers current rows only. RegisterNumber::after turns that maximum into the proposal.
    const QString sql = isCar() ? QStringLiteral("SELECT MAX(a_nr) FROM auto")
                                : QStringLiteral("SELECT MAX(p_nr) FROM przyczep WHERE p_aktualny = 1");
    return RegisterNumber::after(db_.readValue(sql));
}

bool VehicleStore::isNumberTaken(const QString &nr)
{
    // True when readValue gives a valid value for the id of a current row with this number.
    return db_
        .readValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1 AND %4 = ?")
                       .arg(column("id"), table(), column("aktualny"), column("nr")),
                   {nr})
        .isValid();
}

bool VehicleStore::isRegistrationTaken(const QString &registration)
{
    // Both the column and the placeholder go through the dialect's lower(), so the typed case does
    // not decide a match; "wx 123" is compared in the same case as a stored "WX 123".
    return db_
        .readValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4 AND %5 = 1")
                       .arg(column("id"), table(), db_.dialect().lower(column("nr_rej")),
                            db_.dialect().lower(QStringLiteral("?")), column("aktualny")),
                   {registration})
        .isValid();
}

QStringList VehicleStore::rateGroups()
{
    QStringList groups;
    // GROUP BY returns each current rate group once, ordered by the dialect's Polish ordering. A
    // query that fails to open leaves the list empty.
    QSqlQuery q =
        db_.OpenQuery(QStringLiteral("SELECT s_grupa FROM stawka WHERE s_aktualny = 1 GROUP BY s_grupa ORDER BY ") +
                      db_.dialect().polishOrder(QStringLiteral("s_grupa")));
    while (q.isActive() && q.next())
        groups << q.value(0).toString();
    return groups;
}

std::optional<VehicleRecord> VehicleStore::load(int id)
{
    // Reads by id whatever the current flag, and gives nullopt when no row matches. The value
    // lambda finds each column by name in the record, so the SELECT * column order does not
    // matter.
    QSqlQuery q = db_.OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table(), column("id")), {id});
    if (!q.isActive() || !q.next())
        return std::nullopt;
    const QSqlRecord f = q.record();
    auto value = [&](const QString &name) { return q.value(f.indexOf(name)); };
    VehicleRecord r;
    r.id = value(column("id")).toInt();
    r.nr = value(column("nr")).toString();
    r.grupa = value(column("grupa")).toString();
    for (const QString &c : textColumns())
        r.texts.insert(c, value(c).toString());
    for (const QString &c : dateColumns())
        r.dates.insert(c, fmt::fromSqlDate(value(c)));
    if (isCar())
        r.licznik = value(QStringLiteral("a_licznik")).toDouble();
    else
        r.hamulec = value(QStringLiteral("p_hamulec")).toInt() != 0;
    r.wplywy = Money::fromSql(value(column("wplywy")));
    r.uwagi = value(column("uwagi")).toString();
    r.aktualny = value(column("aktualny")).toInt() != 0;
    return r;
}

int VehicleStore::insert(const VehicleRecord &record)
{
    Transaction tx(db_);
    // An id of 0 from NextId means no id could be taken, and nothing is written.
    const int id = NextId(db_, isCar() ? QStringLiteral("AUTO") : QStringLiteral("PRZYCZEPA"));
    if (id == 0)
        return 0;
    // The dialog checked the number; the counter now held keeps another desk from adding a vehicle
    // of this kind meanwhile, so a number it took a moment ago is seen here.
    if (!record.nr.isEmpty() && isNumberTaken(record.nr)) {
        db_.raceLost(QStringLiteral("Pojazd o numerze %1 został przed chwilą dodany na innym stanowisku.\r"
                                    "Pojazd nie został zapisany; dodaj go ponownie z innym numerem.")
                         .arg(record.nr));
        return 0;
    }
    // Columns: id first, then writtenColumns, then the current flag. Values follow in the same
    // order: the new id, valuesOf, then 1. One "?" per column keeps the counts equal, 32 for a
    // car.
    QStringList cols = writtenColumns();
    cols.prepend(column("id"));
    cols << column("aktualny");
    QVariantList values{id};
    values << valuesOf(record) << 1;
    QStringList marks;
    for (qsizetype i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    db_.ExecuteSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
    // Gives the new id only when the transaction commits, otherwise 0.
    return tx.commit() ? id : 0;
}

bool VehicleStore::update(const VehicleRecord &record)
{
    Transaction tx(db_);
    QStringList sets;
    for (const QString &c : writtenColumns())
        sets << c + QStringLiteral(" = ?");
    // The id is bound last to fill the WHERE placeholder after all the SET values.
    QVariantList values = valuesOf(record);
    values << record.id;
    db_.ExecuteSql(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table(), sets.join(QStringLiteral(", ")), column("id")),
        values);
    return tx.commit();
}

bool VehicleStore::markNotCurrent(int id)
{
    // Only the flag changes. The row stays readable through load and numberOf by its id.
    return db_.ExecuteSql(
        QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %3 = ?").arg(table(), column("aktualny"), column("id")), {id});
}

namespace {

QString listSelect(bool isCar)
{
    // The five columns (id, number, group, registration, description) line up with listTitles.
    // COALESCE turns a missing model or make into an empty text, so the joined description is not
    // lost when one part is NULL.
    return isCar ? QStringLiteral("SELECT a_id, a_nr, a_grupa, a_nr_rej, "
                                  "COALESCE(a_model, '') || ' ' || COALESCE(a_marka, '') "
                                  "FROM auto WHERE a_aktualny = 1")
                 : QStringLiteral("SELECT p_id, p_nr, p_grupa, p_nr_rej, p_model FROM przyczep WHERE p_aktualny = 1");
}

} // namespace

QSqlQuery VehicleStore::listRows()
{
    // Same query as the paged list, ordered by id.
    return db_.OpenQuery(listSelect(isCar()) + QStringLiteral(" ORDER BY ") + column("id"));
}

KeysetPages VehicleStore::listPages(int pageSize)
{
    return KeysetPages(db_, listSelect(isCar()), {}, {}, -1, column("id"), pageSize);
}

QStringList VehicleStore::listTitles(Kind kind)
{
    // Static so the list window can pass the titles to its base before the store exists; the first
    // title belongs to the hidden id column.
    if (kind == Kind::Car)
        return {"ID", "Nr kat.", "Grupa", "Nr rejestr.", "Marka i model"};
    return {"ID", "Nr kat.", "Grupa", "Nr rejestr.", "Model"};
}

PickRows VehicleStore::pickRows()
{
    const QString sql =
        isCar()
            ? QStringLiteral("SELECT a_id, COALESCE(a_marka, '') || ' ' || COALESCE(a_model, '') || ' nr rejestr.:' || "
                             "COALESCE(a_nr_rej, '') AS marka FROM auto WHERE a_aktualny = 1")
            : QStringLiteral("SELECT p_id, COALESCE(p_model, '') || ' nr rejestr.:' || COALESCE(p_nr_rej, '') AS model "
                             "FROM przyczep WHERE p_aktualny = 1");
    PickRows read;
    RowCursor rows = db_.openCursor(sql);
    // Each cursor row is appended with column 1, the joined description, as its text.
    while (rows.next())
        read.append(rows, 1);
    return read;
}

QVector<PickItem> VehicleStore::pickList(const PickRows &rows)
{
    QVector<PickItem> items;
    items.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        items.append({rows.idAt(i), rows.textAt(i)});
    // The items are ordered with sortPolish, not in the cursor's order.
    sortPolish(items);
    return items;
}

QVector<PickItem> VehicleStore::pickList()
{
    return pickList(pickRows());
}

QString VehicleStore::numberOf(int id)
{
    return db_
        .readValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column("nr"), table(), column("id")), {id})
        .toString();
}

bool VehicleStore::isOut(int id)
{
    // A vehicle counts as out while a rental row exists with the kind flag (1 for cars, 0 for
    // trailers), this id and w_zwrocono at 0.
    return db_
        .readValue(
            QStringLiteral("SELECT w_id FROM wypozycz WHERE w_czy_auto = ? AND w_pojazd_id = ? AND w_zwrocono = 0"),
            {isCar() ? 1 : 0, id})
        .isValid();
}

int VehicleStore::findCurrentByNumber(const QString &nr)
{
    // Only current rows match. The result is whatever toInt makes of the value readValue returns.
    return db_
        .readValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = 1")
                       .arg(column("id"), table(), column("nr"), column("aktualny")),
                   {nr})
        .toInt();
}
