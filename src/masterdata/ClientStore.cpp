/*
 * Reads and writes the client register in table klient. load maps one row by column name into a
 * ClientRecord; insert, update and markNotCurrent each run in a Transaction and raise a counter
 * row in LICZNIK before committing, so changeMarker tells any desk whether a client was written
 * since it last looked. The search statement is built once by searchSelect and then either ordered
 * by k_id or paged on k_id by KeysetPages. The pick list reads current clients in the order of the
 * stored sort key k_nazwa_klucz, which valuesOf recomputes from the name on every write.
 */
#include "masterdata/ClientStore.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "data/NextId.h"
#include "data/NumberWidening.h"
#include "data/SortKey.h"
#include "masterdata/RegisterNumber.h"

#include <QSqlRecord>

namespace {

// A box never hands a NULL text to a statement: an empty box is stored as an empty text.
QVariant t(const QString &s)
{
    // A default-constructed QString is null; it is turned into an empty text so the column
    // receives '' and not NULL.
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// The order here must match the column lists of both the INSERT (after k_id) and the UPDATE
// (before k_id): adding a column means changing all three. The sort key is always derived from the
// name, so it cannot drift from it.
QVariantList valuesOf(const ClientRecord &r)
{
    return {t(r.nr),
            t(r.firma),
            t(r.nazwa),
            t(r.adres),
            t(r.kod),
            t(r.miasto),
            t(r.nip),
            t(r.telefon),
            t(r.nrPJ),
            t(r.organPJ),
            t(r.nrDO),
            t(r.organDO),
            r.saldo.toSql(),
            fmt::sqlDate(r.ostWyp),
            qlonglong(r.iloscTrans),
            r.rabat,
            t(r.pesel),
            SortKey::polish(r.nazwa)};
}

} // namespace

// Only the ASCII letters a to z are raised, by shifting their code; other letters stay as typed.
// Example: "żagiel" becomes "żAGIEL".
QString ClientStore::searchCapitals(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

// MAX runs over every row, current or not, so a number once given to a client that is no longer
// current is not handed out again here.
QString ClientStore::NextFreeNr()
{
    return RegisterNumber::after(db_.readValue(QStringLiteral("SELECT MAX(k_nr) FROM klient")));
}

bool ClientStore::isNumberTaken(const QString &nr)
{
    // Only current clients count, so the number of a client marked no longer current can be taken
    // again.
    return db_.readValue(QStringLiteral("SELECT k_id FROM klient WHERE k_aktualny = 1 AND k_nr = ?"), {nr}).isValid();
}

std::optional<ClientRecord> ClientStore::load(int id)
{
    QSqlQuery q = db_.OpenQuery(QStringLiteral("SELECT * FROM klient WHERE k_id = ?"), {id});
    // A failed query and a missing id both give nullopt; a caller that must tell them apart has to
    // check the connection itself.
    if (!q.isActive() || !q.next())
        return std::nullopt;
    ClientRecord r;
    const QSqlRecord f = q.record();
    // Columns are found by name, so the column order of SELECT * does not matter; a missing column
    // gives index −1, whose value is an invalid QVariant, that is an empty text or 0.
    auto text = [&](const char *name) { return q.value(f.indexOf(QLatin1String(name))).toString(); };
    auto value = [&](const char *name) { return q.value(f.indexOf(QLatin1String(name))); };
    r.id = value("k_id").toInt();
    r.nr = text("k_nr");
    r.firma = text("k_firma");
    r.nazwa = text("k_nazwa");
    r.adres = text("k_adres");
    r.kod = text("k_kod");
    r.miasto = text("k_miasto");
    r.nip = text("k_nip");
    r.telefon = text("k_telefon");
    r.nrPJ = text("k_nr_pj");
    r.organPJ = text("k_organ_pj");
    r.nrDO = text("k_nr_do");
    r.organDO = text("k_organ_do");
    r.saldo = Money::fromSql(value("k_saldo"));
    r.ostWyp = fmt::fromSqlDate(value("k_ost_wyp"));
    r.iloscTrans = value("k_ilosc_trans").toLongLong();
    r.rabat = value("k_rabat").toDouble();
    r.pesel = text("k_pesel");
    // Any nonzero value counts as current.
    r.aktualny = value("k_aktualny").toInt() != 0;
    return r;
}

int ClientStore::insert(const ClientRecord &record)
{
    Transaction tx(db_);
    // An id of 0 means no id could be taken, and the method returns before anything is written.
    const int id = NextId(db_, QStringLiteral("KLIENT"));
    if (id == 0)
        return 0;
    // The dialog checked the number; the counter now held keeps another desk from adding a client
    // meanwhile, so a number it took a moment ago is seen here.
    if (!record.nr.isEmpty() && isNumberTaken(record.nr)) {
        db_.raceLost(QStringLiteral("Klient o numerze %1 został przed chwilą dodany na innym stanowisku.\r"
                                    "Klient nie został zapisany; dodaj go ponownie z innym numerem.")
                         .arg(record.nr));
        return 0;
    }
    // k_id first, then the 18 values of valuesOf, then 1 for k_aktualny: 20 values for the 20
    // placeholders.
    QVariantList values{id};
    values << valuesOf(record) << 1;
    db_.ExecuteSql(QStringLiteral("INSERT INTO klient (k_id, k_nr, k_firma, k_nazwa, k_adres, k_kod, k_miasto, k_nip, "
                                  "k_telefon, k_nr_pj, k_organ_pj, k_nr_do, k_organ_do, k_saldo, k_ost_wyp, "
                                  "k_ilosc_trans, k_rabat, k_pesel, k_nazwa_klucz, k_aktualny) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   values);
    // Raised inside the same transaction as the row, so another desk sees the new client and the
    // higher marker together or neither.
    bumpChangeMarker();
    return tx.commit() ? id : 0;
}

// k_aktualny is not among the columns set, so updating a client no longer current leaves him not
// current; 18 values plus the id fill the 19 placeholders.
bool ClientStore::update(const ClientRecord &record)
{
    Transaction tx(db_);
    QVariantList values = valuesOf(record);
    values << record.id;
    db_.ExecuteSql(QStringLiteral("UPDATE klient SET k_nr = ?, k_firma = ?, k_nazwa = ?, k_adres = ?, k_kod = ?, "
                                  "k_miasto = ?, k_nip = ?, k_telefon = ?, k_nr_pj = ?, k_organ_pj = ?, k_nr_do = ?, "
                                  "k_organ_do = ?, k_saldo = ?, k_ost_wyp = ?, k_ilosc_trans = ?, k_rabat = ?, "
                                  "k_pesel = ?, k_nazwa_klucz = ? WHERE k_id = ?"),
                   values);
    bumpChangeMarker();
    return tx.commit();
}

bool ClientStore::markNotCurrent(int id)
{
    Transaction tx(db_);
    db_.ExecuteSql(QStringLiteral("UPDATE klient SET k_aktualny = 0 WHERE k_id = ?"), {id});
    bumpChangeMarker();
    return tx.commit();
}

namespace {

// A row of the counters' table: taken last in a client's write, after the client's own row and
// his id's counter, as every operation takes its locks.
const char *const changeCounter = "KLIENT_ZMIANY";

} // namespace

// The first raise creates the counter row with 1; each later one adds 1. Example: after three
// client writes the marker reads 3, and a desk that read 2 before its own write sees exactly one
// step more.
void ClientStore::bumpChangeMarker()
{
    db_.ExecuteSql(QStringLiteral("INSERT INTO LICZNIK (TABELA, NEXTID) VALUES (?, 1) ON CONFLICT (TABELA) "
                                  "DO UPDATE SET NEXTID = LICZNIK.NEXTID + 1"),
                   {QString::fromLatin1(changeCounter)});
}

// With no counter row yet the read yields nothing, which toLongLong turns into 0.
qint64 ClientStore::changeMarker()
{
    return db_
        .readValue(QStringLiteral("SELECT NEXTID FROM LICZNIK WHERE TABELA = ?"), {QString::fromLatin1(changeCounter)})
        .toLongLong();
}

QString ClientStore::searchStatement(const SqlDialect &dialect, const QString &firma, const QString &nip,
                                     QVariantList *values)
{
    return searchSelect(dialect, firma, nip, values) + QStringLiteral(" ORDER BY k_id");
}

// The company pattern is appended twice because it fills both LIKE placeholders, and values are
// appended in placeholder order: company twice, then NIP. The NIP is compared with the engine's
// UPPER, which matches searchCapitals since both raise only a to z.
QString ClientStore::searchSelect(const SqlDialect &dialect, const QString &firma, const QString &nip,
                                  QVariantList *values)
{
    QString sql = QStringLiteral("SELECT k_id, k_nr, k_nazwa FROM klient WHERE k_aktualny = 1");
    if (!firma.isEmpty()) {
        const QString pattern = QLatin1Char('%') + searchCapitals(firma) + QLatin1Char('%');
        // Compared without regard to case for every letter: a client written "Żagiel" is found by
        // "żagiel" too (the engine's own UPPER and LIKE know only a to z).
        const QString typed = dialect.lower(QStringLiteral("?"));
        sql += QStringLiteral(" AND (%1 LIKE %2 OR %3 LIKE %2)")
                   .arg(dialect.lower(QStringLiteral("k_firma")), typed, dialect.lower(QStringLiteral("k_nazwa")));
        *values << pattern << pattern;
    }
    if (!nip.isEmpty()) {
        sql += QStringLiteral(" AND UPPER(k_nip) LIKE ?");
        *values << QLatin1Char('%') + searchCapitals(nip) + QLatin1Char('%');
    }
    return sql;
}

KeysetPages ClientStore::searchPages(const QString &firma, const QString &nip, int pageSize)
{
    QVariantList values;
    QString sql = searchSelect(db_.dialect(), firma, nip, &values);
    // No sort key is given (empty name, index −1), so pages follow k_id alone, the same order
    // searchStatement uses.
    return KeysetPages(db_, std::move(sql), std::move(values), {}, -1, QStringLiteral("k_id"), pageSize);
}

QSqlQuery ClientStore::search(const QString &firma, const QString &nip)
{
    QVariantList values;
    const QString sql = searchStatement(db_.dialect(), firma, nip, &values);
    return db_.OpenQuery(sql, values);
}

RowCursor ClientStore::searchRows(const QString &firma, const QString &nip)
{
    QVariantList values;
    const QString sql = searchStatement(db_.dialect(), firma, nip, &values);
    return db_.openCursor(sql, values);
}

QString ClientStore::pickListStatement()
{
    // In the order of the index on (current, sort key, id, name): read straight from it.
    return QStringLiteral("SELECT k_id, k_nazwa FROM klient WHERE k_aktualny = 1 ORDER BY k_nazwa_klucz, k_id");
}

PickRows ClientStore::pickList()
{
    // Rows written without a key (by an older program or by hand) get theirs first; finding
    // them is one index look-up.
    fillMissingSortKeys(db_, true);
    PickRows items;
    RowCursor rows = db_.openCursor(pickListStatement());
    while (rows.next())
        items.append(rows, 1);
    return items;
}

KeysetPages ClientStore::pickPages(int pageSize)
{
    fillMissingSortKeys(db_, true);
    // The sort key is the third column selected, hence index 2; equal keys are ordered by k_id.
    return KeysetPages(db_, QStringLiteral("SELECT k_id, k_nazwa, k_nazwa_klucz FROM klient WHERE k_aktualny = 1"), {},
                       QStringLiteral("k_nazwa_klucz"), 2, QStringLiteral("k_id"), pageSize);
}

int ClientStore::findCurrentByNumber(const QString &nr)
{
    // No such client gives an empty read, which toInt turns into 0.
    return db_.readValue(QStringLiteral("SELECT k_id FROM klient WHERE k_nr = ? AND k_aktualny = 1"), {nr}).toInt();
}
