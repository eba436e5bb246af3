/*
 * Reads the old office's tables from a folder and writes them in one transaction into an empty
 * database of ours, then copies the document templates, the logo and a settings file beside it.
 * `tables()` fixes which tables and columns are read. `Importer::run` drives the steps in order:
 * it checks the folder, clears the target tables, imports each table as `tables()` lists it, and
 * rebuilds indexes and statistics. It then raises the counters, gathers findings and compares what
 * was written with what was read, and commits only if nothing failed. Files are staged before the
 * commit and moved in after it. A dry run performs the same steps on a scratch database in a
 * temporary folder and commits nothing.
 */
#include "maintenance/ParadoxImport.h"

#include "data/BulkWriter.h"
#include "data/Catalog.h"
#include "data/Database.h"
#include "data/Formats.h"
#include "data/Money.h"
#include "data/NumberWidening.h"
#include "data/Schema.h"
#include "data/SortKey.h"
#include "data/Statistics.h"
#include "platform/Messages.h"
#include "platform/paradox/CodePages.h"
#include "platform/paradox/ParadoxTable.h"
#include "platform/paradox/RowsAhead.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTime>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace paradoximport {

// The order of this list is the order of import. Clients, cars and trailers come before rentals,
// and rentals before fees, so that `importTable` finds the ids a row refers to already collected
// in `ids_`. Each entry gives our table name, the old file's name, the id column and the counter
// name (both null when the table has none), and the columns with their kind and a number that is
// nonzero only for text columns.
const QVector<TableSpec> &tables()
{
    using K = Kind;
    // Built once, on the first call, and shared by every later caller.
    static const QVector<TableSpec> all = {
        {"klient",
         "klient.db",
         "k_id",
         "KLIENT",
         {{"k_id", K::Id, 0},
          {"k_nr", K::Text, 8},
          {"k_firma", K::Text, 80},
          {"k_nazwa", K::Text, 80},
          {"k_adres", K::Text, 100},
          {"k_kod", K::Text, 10},
          {"k_miasto", K::Text, 30},
          {"k_nip", K::Text, 15},
          {"k_telefon", K::Text, 60},
          {"k_nr_pj", K::Text, 15},
          {"k_organ_pj", K::Text, 80},
          {"k_nr_do", K::Text, 15},
          {"k_organ_do", K::Text, 80},
          {"k_saldo", K::Money, 0},
          {"k_ost_wyp", K::Date, 0},
          {"k_ilosc_trans", K::Integer, 0},
          {"k_rabat", K::Real, 0},
          {"k_pesel", K::Text, 15},
          {"k_aktualny", K::Logical, 0}}},
        {"auto",
         "auto.db",
         "a_id",
         "AUTO",
         {{"a_id", K::Id, 0},
          {"a_grupa", K::Text, 16},
          {"a_nr", K::Text, 8},
          {"a_marka", K::Text, 30},
          {"a_model", K::Text, 40},
          {"a_rocznik", K::Text, 20},
          {"a_nr_rej", K::Text, 15},
          {"a_nr_vin", K::Text, 20},
          {"a_nr_silnika", K::Text, 35},
          {"a_nr_kp", K::Text, 20},
          {"a_nr_dr", K::Text, 15},
          {"a_nr_zk", K::Text, 30},
          {"a_licznik", K::Real, 0},
          {"a_ol_silnik", K::Text, 30},
          {"a_ol_sil_wymiana1", K::Text, 10},
          {"a_ol_sil_wymiana2", K::Text, 10},
          {"a_ol_skrzynia", K::Text, 30},
          {"a_ol_sk_wymiana1", K::Text, 10},
          {"a_ol_sk_wymiana2", K::Text, 10},
          {"a_plyn", K::Text, 30},
          {"a_plyn_wymiana1", K::Text, 10},
          {"a_plyn_wymiana2", K::Text, 10},
          {"a_rozrzad", K::Text, 10},
          {"a_ac", K::Date, 0},
          {"a_oc", K::Date, 0},
          {"a_btp", K::Date, 0},
          {"a_zk", K::Date, 0},
          {"a_wplywy", K::Money, 0},
          {"a_uwagi", K::Memo, 0},
          {"a_data", K::Date, 0},
          {"a_ogumienie", K::Text, 40},
          {"a_aktualny", K::Logical, 0}}},
        {"przyczep",
         "przyczep.db",
         "p_id",
         "PRZYCZEPA",
         {{"p_id", K::Id, 0},
          {"p_nr", K::Text, 8},
          {"p_grupa", K::Text, 16},
          {"p_nr_rej", K::Text, 20},
          {"p_model", K::Text, 40},
          {"p_masa_c", K::Text, 20},
          {"p_ladownosc", K::Text, 20},
          {"p_szerokosc", K::Text, 20},
          {"p_wysokosc", K::Text, 20},
          {"p_dlugosc", K::Text, 20},
          {"p_ogumienie", K::Text, 40},
          {"p_zawieszenie", K::Text, 40},
          {"p_liczba_osi", K::Text, 10},
          {"p_nr_zk", K::Text, 30},
          {"p_ac", K::Date, 0},
          {"p_oc", K::Date, 0},
          {"p_btp", K::Date, 0},
          {"p_zk", K::Date, 0},
          {"p_hamulec", K::Logical, 0},
          {"p_wplywy", K::Money, 0},
          {"p_nr_dr", K::Text, 20},
          {"p_uwagi", K::Memo, 0},
          {"p_data", K::Date, 0},
          {"p_aktualny", K::Logical, 0}}},
        {"stawka",
         "stawka.db",
         "s_id",
         "STAWKA",
         {{"s_id", K::Id, 0},
          {"s_grupa", K::Text, 16},
          {"s_okres", K::Text, 40},
          {"s_kwota", K::Money, 0},
          {"s_kaucja", K::Money, 0},
          {"s_limit", K::Real, 0},
          {"s_km_ponad_limit", K::Money, 0},
          {"s_aktualny", K::Logical, 0}}},
        {"slownik",
         "slownik.db",
         "sl_id",
         "SLOWNIK",
         {{"sl_id", K::Id, 0},
          {"sl_grupa", K::Text, 20},
          {"sl_nazwa", K::Text, 100},
          {"sl_wartosc", K::Text, 255},
          {"sl_aktualny", K::Logical, 0}}},
        {"wypozycz",
         "wypozycz.db",
         "w_id",
         "WYPOZYCZ",
         {{"w_id", K::Id, 0},
          {"w_k_id", K::Integer, 0},
          {"w_pojazd_id", K::Integer, 0},
          {"w_czy_auto", K::Logical, 0},
          {"w_s_id", K::Integer, 0},
          {"w_kaucja", K::Money, 0},
          {"w_data_od", K::Date, 0},
          {"w_data_do", K::Date, 0},
          {"w_data_zwrotu", K::Date, 0},
          {"w_naleznosc", K::Money, 0},
          {"w_wplata", K::Money, 0},
          {"w_rabat", K::Real, 0},
          {"w_licznik1", K::Real, 0},
          {"w_licznik2", K::Real, 0},
          {"w_zwrocono", K::Logical, 0},
          {"w_trasa", K::Memo, 0},
          {"w_godzina", K::Time, 0},
          {"w_nr_umowy", K::Integer, 0},
          {"w_nr_umowy_temp", K::Text, 7}}},
        {"oplaty", "oplaty.db", nullptr, nullptr, {{"o_sl_id", K::Integer, 0}, {"o_w_id", K::Integer, 0}}},
        {"rezerw",
         "rezerw.db",
         nullptr,
         nullptr,
         {{"r_k_id", K::Integer, 0},
          {"r_czy_auto", K::Logical, 0},
          {"r_pojazd_id", K::Integer, 0},
          {"r_data_od", K::Date, 0},
          {"r_data_do", K::Date, 0},
          {"r_rano_1", K::Logical, 0},
          {"r_rano_2", K::Logical, 0},
          {"r_aktualny", K::Logical, 0}}},
        {"LICZNIK", "LICZNIK.db", nullptr, nullptr, {{"TABELA", K::Text, 20}, {"NEXTID", K::Integer, 0}}},
    };
    // The reference stays valid for the whole run, because the vector is a function-local static.
    return all;
}

// The templates that `stageFiles` copies when the old folder has them. `describeFolder` lists them
// too. A missing one is not an error.
QStringList documentFiles()
{
    return {QStringLiteral("umowaA.rtf"), QStringLiteral("umowaP.rtf"), QStringLiteral("zwrotA.rtf"),
            QStringLiteral("zwrotP.rtf"), QStringLiteral("naglowek.rtf")};
}

// A table counts as holding data when the query returns a valid value, meaning at least one row.
// Of the tables read, only these five are checked, so settings, rates, counters and fees alone do
// not make a database count as the office's.
bool holdsOffice(Database &db)
{
    for (const char *table : {"klient", "auto", "przyczep", "wypozycz", "rezerw"})
        if (db.readValue(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(table))).isValid())
            return true;
    return false;
}

namespace {

// Progress is reported once every this many rows across all tables, plus once at the end.
constexpr qint64 kProgressStep = 2000;

// A file of the folder by its name in any letter case, or empty.
QString findFile(const QDir &dir, const QString &name)
{
    // Hidden files are included, and the first name that matches without regard to case wins. For
    // example, "KLIENT.DB" is found for "klient.db".
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// A path that does not exist has no canonical form. The absolute path stands in, so comparisons
// with the database folders still work.
QString canonical(const QString &path)
{
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

// The Polish name of a value's kind, used in the note that a value could not be stored. Blank
// falls through to the text for an empty value.
QString kindText(paradox::Value::Kind kind)
{
    switch (kind) {
    case paradox::Value::Integer: return QStringLiteral("liczba całkowita");
    case paradox::Value::Number: return QStringLiteral("liczba");
    case paradox::Value::Decimal: return QStringLiteral("liczba BCD");
    case paradox::Value::Logical: return QStringLiteral("wartość logiczna");
    case paradox::Value::Text: return QStringLiteral("tekst");
    case paradox::Value::Date: return QStringLiteral("data");
    case paradox::Value::Time: return QStringLiteral("czas");
    case paradox::Value::Timestamp: return QStringLiteral("data i czas");
    case paradox::Value::Blank: break;
    }
    return QStringLiteral("pusta wartość");
}

// The value a new row of ours takes in a column the old table lacks.
QVariant newRowValue(const ColumnSpec &c)
{
    // Columns ending in "_aktualny" default to 1, so rows from a table without that column count
    // as current. Other logical columns default to 0. Id, date and time columns get a null value.
    switch (c.kind) {
    case Kind::Text:
    case Kind::Memo: return QString();
    case Kind::Money:
    case Kind::Integer: return qlonglong(0);
    case Kind::Real: return 0.0;
    case Kind::Logical: return qlonglong(QByteArray(c.name).endsWith("_aktualny") ? 1 : 0);
    case Kind::Id:
    case Kind::Date:
    case Kind::Time: break;
    }
    return QVariant();
}

// Text for the note about a missing column: "pusta" for null, "pusty tekst" for text and memo
// columns, otherwise the number itself, such as "0" or "1".
QString newRowValueText(const ColumnSpec &c)
{
    const QVariant v = newRowValue(c);
    if (v.isNull())
        return QStringLiteral("pusta");
    if (c.kind == Kind::Text || c.kind == Kind::Memo)
        return QStringLiteral("pusty tekst");
    return v.toString();
}

// Surrounding spaces are allowed, but only a whole integer is accepted. " 42 " gives 42; "4.0" and
// "" give nothing.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// One value of a row on its way to the database, typed as our column stores it. Its text buffer
// is kept from row to row, so a row costs no allocation once the first is read.
struct Cell {
    // Null and BlankText differ: the writer receives null for the first and an empty text for the
    // second. Date is only an intermediate state, which `importTable` turns into ISO text before
    // writing.
    enum Type : quint8 { Null, BlankText, Integer, Real, Text, Date };
    Type type = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray text; // UTF-8
    QDate date;

    void setNull() { type = Null; }
    void setBlankText() { type = BlankText; }
    void setInteger(qint64 v)
    {
        type = Integer;
        integer = v;
    }
    void setReal(double v)
    {
        type = Real;
        real = v;
    }
    // Clears the buffer and sets the type, and hands the buffer out so a decoder can append to it
    // directly.
    QByteArray &setText()
    {
        type = Text;
        text.resize(0);
        return text;
    }
    void setText(QByteArrayView v) { setText().append(v); }
    void setDate(QDate d)
    {
        type = Date;
        date = d;
    }
    // An invalid time becomes blank text. Otherwise it is written as fixed "HH:MM:SS"; for
    // example, 9:05:03 gives "09:05:03".
    void setTime(QTime t)
    {
        if (!t.isValid())
            return setBlankText();
        char hms[8] = {char('0' + t.hour() / 10),   char('0' + t.hour() % 10),   ':',
                       char('0' + t.minute() / 10), char('0' + t.minute() % 10), ':',
                       char('0' + t.second() / 10), char('0' + t.second() % 10)};
        setText(QByteArrayView(hms, 8));
    }
    // Dates are stored as ISO text.
    void setIsoDate(QDate d)
    {
        const int y = d.year();
        // Years from 1 to 9999 are written digit by digit below. Outside that span, or for an
        // invalid date, Qt's ISO form is stored instead, and a null result becomes blank text.
        if (!d.isValid() || y < 1 || y > 9999) {
            const QString iso = d.toString(Qt::ISODate);
            return iso.isNull() ? setBlankText() : setText(iso.toUtf8());
        }
        const int m = d.month();
        const int day = d.day();
        // Zero-padded to four-digit year, two-digit month and two-digit day. For example,
        // 2024-03-07 gives the bytes "2024-03-07".
        const char ymd[10] = {char('0' + y / 1000),
                              char('0' + y / 100 % 10),
                              char('0' + y / 10 % 10),
                              char('0' + y % 10),
                              '-',
                              char('0' + m / 10),
                              char('0' + m % 10),
                              '-',
                              char('0' + day / 10),
                              char('0' + day % 10)};
        setText(QByteArrayView(ymd, 10));
    }
    // A real number is truncated toward zero. Null, blank, text and date cells give 0, which is
    // why callers check the type first where that matters.
    qint64 toInteger() const { return type == Integer ? integer : type == Real ? qint64(real) : 0; }
    QString toString() const
    {
        switch (type) {
        case Integer: return QString::number(integer);
        case Real: return QString::number(real);
        case Text: return QString::fromUtf8(text);
        case Date: return date.toString(Qt::ISODate);
        case Null:
        case BlankText: break;
        }
        return {};
    }
};

// Where a value was read, put into words only when a note needs it.
struct Where {
    // Only a reference is held, so the file name it refers to must outlive the `Where`. In
    // `importTable` it is the local `file`, which lasts for the whole loop.
    const QString &file;
    int row; // from 0
    QString text() const { return QStringLiteral("%1, wiersz %2").arg(file).arg(row + 1); }
};

// The columns of a rental row that the century of its dates is checked by.
struct RentalColumns {
    // Index of the contract month within the row, or -1 when the table is not rentals.
    int month = -1; // the contract's "MM/YYYY"
    // Indices of the rental's start, end and return dates.
    std::array<int, 3> dates{};
};

// The value a new row of ours takes in a column the old table lacks.
void newRowCell(const ColumnSpec &c, Cell &out)
{
    // The same defaults as `newRowValue`, written into a reused cell for each row instead of a
    // `QVariant`.
    switch (c.kind) {
    case Kind::Text:
    case Kind::Memo: return out.setBlankText();
    case Kind::Money:
    case Kind::Integer: return out.setInteger(0);
    case Kind::Real: return out.setReal(0.0);
    case Kind::Logical: return out.setInteger(QByteArray(c.name).endsWith("_aktualny") ? 1 : 0);
    case Kind::Id:
    case Kind::Date:
    case Kind::Time: break;
    }
    out.setNull();
}

bool isSpace(char c)
{
    // The same six whitespace bytes that the C `isspace` accepts in the "C" locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The year of a contract's month "MM/YYYY" (spaces around allowed), or -1.
int contractYearOf(QByteArrayView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isSpace(text[from]))
        ++from;
    while (to > from && isSpace(text[to - 1]))
        --to;
    const QByteArrayView t = text.sliced(from, to - from);
    const qsizetype slash = t.indexOf('/');
    // One or two digits before the slash and exactly four after it. For example, " 12/1999 " is
    // trimmed to "12/1999" with the slash at index 2, and 7−2−1 = 4, so the year is 1999.
    // "123/2000" fails because the slash is at index 3.
    if (slash < 1 || slash > 2 || t.size() - slash - 1 != 4)
        return -1;
    int year = 0;
    // Every byte except the slash must be a digit, though only the digits after the slash are
    // added to the year. So "1a/2000" is rejected.
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (i == slash)
            continue;
        if (t[i] < '0' || t[i] > '9')
            return -1;
        if (i > slash)
            year = year * 10 + (t[i] - '0');
    }
    return year;
}

// True only for a text cell of exactly eight ASCII digits. For example, "00012345" passes, while
// "1234567" and "1234567A" fail.
bool isEightDigits(const Cell &number)
{
    if (number.type != Cell::Text || number.text.size() != 8)
        return false;
    for (const char c : number.text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// What `importTable` counts while reading a table. `raiseCounters` and `verify` later compare
// these counts with the database.
struct Totals {
    qint64 rows = 0;
    qint64 maxId = 0;
    // Kept for clients (the sum of `k_saldo`) and for cars and trailers (the sum of `a_wplywy` or
    // `p_wplywy`). It stays zero for every other table.
    Money sum; // balances, takings
    // Rentals whose returned flag is present and zero.
    qint64 open = 0;
};

// Holds the state of one import run. `run` is the only entry point, and it must be called once per
// instance, because files, totals, ids and notes accumulate in members. Errors go to `error_`
// through `fail`, and a failing step returns false so `run` can stop. Notes go to `findings_` and
// end up in the report.
class Importer {
public:
    Importer(Database &db, const Options &options, const Progress &progress)
            : db_(db), options_(options), progress_(progress), dir_(options.folder)
    {}

    Outcome run(Database *scratchFor);

private:
    bool checkFolder();
    bool importTable(const TableSpec &spec);
    void convert(const paradox::Value &v, const ColumnSpec &c, int codePage, const Where &where, Cell &out);
    void decodeText(const paradox::Value &v, int codePage, const Where &where, const char *column, QByteArray &out);
    void fixRentalDates(QVector<Cell> &row, const RentalColumns &at);
    bool raiseCounters();
    void pointLogo();
    void namedFindings();
    bool verify();
    bool stageFiles();
    void placeFiles();
    void dropStaged();
    QString rowName(const TableSpec &spec, int row, const Cell *id) const;
    void fail(const QString &why) { error_ = why; }
    void note(const QString &line) { findings_ << line; }

    Database &db_;
    const Options &options_;
    const Progress &progress_;
    // Opened on the source folder. `findFile` searches it for tables, templates and the logo.
    QDir dir_;
    QString error_;
    // Lock-file warnings. They appear in the report before the table lines and the findings.
    QStringList warnings_;
    // One line per imported table and per staged file, plus the line from `verify`.
    QStringList tableLines_;
    QStringList findings_;
    // Filled by `checkFolder` with the actual path found, in whatever letter case the file has.
    QHash<QString, QString> files_; // table name -> its file
    // Filled by `importTable` and read by `raiseCounters` and `verify`. A table absent from the
    // hash reads as all zeros.
    QHash<QString, Totals> totals_;
    // The ids of each table with an id column (id -> row), for the rows of later tables that name them.
    QHash<QString, QHash<qint64, int>> ids_;
    // Rentals naming a client or a vehicle that is not there, found as they are read.
    struct Orphan {
        qint64 rental;
        QString what; // the client's id, or the vehicle's kind and id
        bool vehicle;
        bool car;
    };
    QVector<Orphan> orphans_;
    // Fee rows whose rental id is not an integer or is not among the rentals read.
    qint64 cancelledFees_ = 0;
    // The code page used for each table: the one given in the options, or else the table's own.
    QHash<QString, int> codePages_;
    // The sum of the row counts of all tables, found while `checkFolder` opens them. It serves as
    // the total for the progress callback.
    qint64 rowsTotal_ = 0;
    qint64 rowsDone_ = 0;
    int centuryFixes_ = 0;
    // Total NUL bytes removed from texts by `decodeText`, reported once in `namedFindings`.
    int nulsDropped_ = 0;
    QVector<uchar> unconverted_; // of the last text decoded
    // Set by `pointLogo` when the logo file is found. `stageFiles` then copies `logoSource_` to
    // `logoTarget_`.
    QString logoSource_;
    QString logoTarget_;
    struct Staged {
        QString temp;
        QString target;
    };
    // Copies already made under their temporary names. `placeFiles` moves them into place;
    // `dropStaged` deletes them.
    QVector<Staged> staged_;
};

bool Importer::checkFolder()
{
    // Every failure here happens before the database is touched. `run` reports `error_` directly.
    if (!QFileInfo(options_.folder).isDir()) {
        fail(QStringLiteral("Folder %1 nie istnieje.").arg(options_.folder));
        return false;
    }
    // The source is rejected if it is our database folder, whether that folder was given in the
    // options or derived from an embedded database's file. Importing from there would read the
    // folder that later receives the copied files.
    const QString here = canonical(options_.folder);
    QStringList own;
    if (!options_.databaseFolder.isEmpty())
        own << canonical(options_.databaseFolder);
    if (!db_.address().isServer() && !db_.filePath().isEmpty())
        own << canonical(QFileInfo(db_.filePath()).absolutePath());
    if (own.contains(here)) {
        fail(QStringLiteral("Folder %1 jest folderem bazy danych programu; wskaż folder ze starymi tabelami.")
                 .arg(options_.folder));
        return false;
    }
    // All table files must be present. Their paths are remembered for `importTable`, which opens
    // them again.
    for (const TableSpec &spec : tables()) {
        const QString path = findFile(dir_, QLatin1String(spec.file));
        if (path.isEmpty()) {
            fail(QStringLiteral("W folderze %1 brak tabeli %2.").arg(options_.folder, QLatin1String(spec.file)));
            return false;
        }
        files_.insert(QLatin1String(spec.table), path);
    }
    // Lock files only produce a warning. The import goes on, and the warning says the tables may
    // change while they are read.
    for (const QString &entry : dir_.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.endsWith(QLatin1String(".lck"), Qt::CaseInsensitive) ||
            entry.compare(QLatin1String("PDOXUSRS.NET"), Qt::CaseInsensitive) == 0)
            warnings_ << QStringLiteral("Uwaga: plik blokady %1 wskazuje, że inny program może jeszcze używać tabel; "
                                        "mogą się one zmieniać w trakcie odczytu.")
                             .arg(entry);
    }
    // Every table is opened once before anything is written: a damaged or truncated file, a
    // missing memo file or an unknown code page stops the import here.
    for (const TableSpec &spec : tables()) {
        paradox::Table table;
        QString why;
        if (!table.open(files_.value(QLatin1String(spec.table)), &why)) {
            fail(why);
            return false;
        }
        // The code page given in the options, when nonzero, overrides every table's own, and must
        // itself be a Polish code page.
        const int cp = options_.codePage != 0 ? options_.codePage : table.codePage();
        if (!paradox::isPolishCodePage(cp)) {
            fail(QStringLiteral("Plik %1: strona kodowa %2 nie jest polską stroną kodową (852 ani 1250); "
                                "podaj właściwą opcją --codepage.")
                     .arg(table.fileName())
                     .arg(table.codePage()));
            return false;
        }
        codePages_.insert(QLatin1String(spec.table), cp);
        // Summed over all tables, so the progress total covers the whole import.
        rowsTotal_ += table.rowCount();
    }
    return true;
}

QString Importer::rowName(const TableSpec &spec, int row, const Cell *id) const
{
    // Shows the row's id when the table has an id column and the cell is not null. For example,
    // "klient.db, wiersz 5 (k_id = 17)". Otherwise only the file and row number are shown.
    const QString file = QFileInfo(files_.value(QLatin1String(spec.table))).fileName();
    if (spec.idColumn && id && id->type != Cell::Null)
        return QStringLiteral("%1, wiersz %2 (%3 = %4)")
            .arg(file)
            .arg(row + 1)
            .arg(QLatin1String(spec.idColumn), id->toString());
    return QStringLiteral("%1, wiersz %2").arg(file).arg(row + 1);
}

void Importer::decodeText(const paradox::Value &v, int codePage, const Where &where, const char *column,
                          QByteArray &out)
{
    // The common case without NULs decodes the value's bytes in place. A copy is made only when
    // NULs have to be removed.
    QByteArrayView bytes = v.text;
    QByteArray withoutNuls;
    if (bytes.contains('\0')) {
        withoutNuls = v.text;
        nulsDropped_ += int(withoutNuls.count('\0'));
        withoutNuls.replace(QByteArray(1, '\0'), QByteArray());
        bytes = withoutNuls;
    }
    // Cleared first because the buffer is shared. It then holds only the bytes of this value that
    // had no character in the code page.
    unconverted_.clear();
    paradox::decodeToUtf8(bytes, codePage, &out, &unconverted_);
    if (unconverted_.isEmpty())
        return;
    QStringList hex;
    // Each byte is written as two upper-case hex digits after a lower-case "0x". For example, 0xa5
    // becomes "0XA5" after `toUpper` and then "0xA5".
    for (const uchar b : std::as_const(unconverted_))
        hex << QStringLiteral("0x%1")
                   .arg(b, 2, 16, QLatin1Char('0'))
                   .toUpper()
                   .replace(QLatin1String("0X"), QLatin1String("0x"));
    note(QStringLiteral("%1, kolumna %2: bajty %3 nie mają znaku w stronie kodowej %4; zapisano je jako „�”.")
             .arg(where.text(), QLatin1String(column), hex.join(QStringLiteral(", ")))
             .arg(codePage));
}

void Importer::convert(const paradox::Value &v, const ColumnSpec &c, int codePage, const Where &where, Cell &out)
{
    using V = paradox::Value;
    // Every value that cannot be stored is noted and leaves a null cell. The row is still written.
    auto cannot = [&]() {
        note(QStringLiteral("%1, kolumna %2: wartości typu „%3” nie można zapisać w tej kolumnie; pozostawiono ją "
                            "pustą.")
                 .arg(where.text(), QLatin1String(c.name), kindText(v.kind)));
        out.setNull();
    };
    // Text read as a number, a date or a flag: rare, so through QString.
    auto text = [&]() {
        QByteArray utf8;
        decodeText(v, codePage, where, c.name, utf8);
        return QString::fromUtf8(utf8);
    };
    // A blank source value becomes an empty text in text and memo columns, and null in any other
    // column.
    if (v.kind == V::Blank) {
        if (c.kind == Kind::Text || c.kind == Kind::Memo)
            out.setBlankText();
        else
            out.setNull();
        return;
    }
    switch (c.kind) {
    case Kind::Text:
    case Kind::Memo:
        switch (v.kind) {
        case V::Text: decodeText(v, codePage, where, c.name, out.setText()); return;
        case V::Integer:
        // Integers and flags are written as decimal digits. For example, true as 1 gives "1".
        case V::Logical: out.setText(QByteArray::number(v.integer)); return;
        // Up to 15 significant digits, so 0.1 is written "0.1" and not with binary noise.
        case V::Number: out.setText(QString::number(v.number, 'g', 15).toUtf8()); return;
        // Decimal values already arrive as digit text and are stored unchanged.
        case V::Decimal: out.setText(v.text); return;
        case V::Date:
        case V::Timestamp: out.setText(v.date.toString(Qt::ISODate).toUtf8()); return;
        case V::Time: out.setText(v.time.toString(QStringLiteral("HH:mm:ss")).toUtf8()); return;
        case V::Blank: break;
        }
        return cannot();
    case Kind::Id:
    case Kind::Integer:
        switch (v.kind) {
        case V::Integer:
        case V::Logical: return out.setInteger(v.integer);
        case V::Number:
            // A fractional value is noted, as is a magnitude beyond 9e15. The value is then
            // rounded to the nearest integer all the same; for example, 2.5 is rounded to 3.
            if (v.number != std::floor(v.number) || std::fabs(v.number) > 9e15) {
                note(QStringLiteral("%1, kolumna %2: %3 nie jest liczbą całkowitą; zaokrąglono.")
                         .arg(where.text(), QLatin1String(c.name), QString::number(v.number, 'g', 15)));
            }
            return out.setInteger(std::llround(v.number));
        case V::Decimal:
        case V::Text:
            // Text is decoded from the code page first. Decimal digits are read as Latin-1.
            // Anything that is not a whole number, such as "12.5", cannot be stored.
            if (const auto n = wholeNumber(v.kind == V::Text ? text() : QString::fromLatin1(v.text)))
                return out.setInteger(*n);
            return cannot();
        default: return cannot();
        }
    case Kind::Money:
        switch (v.kind) {
        // Money is stored as an integer count of grosze. A whole number of złoty is multiplied by
        // 100, so 25 becomes 2500.
        case V::Number: return out.setInteger(Money::fromDouble(v.number).grosze());
        case V::Integer: return out.setInteger(v.integer * 100);
        case V::Decimal:
        case V::Text:
            // Parsing of money text is left to `Money::parse`. When it gives nothing, the cell is
            // left empty with a note.
            if (const auto m = Money::parse(v.kind == V::Text ? text() : QString::fromLatin1(v.text)))
                return out.setInteger(m->grosze());
            return cannot();
        default: return cannot();
        }
    case Kind::Real:
        switch (v.kind) {
        case V::Number: return out.setReal(v.number);
        case V::Integer: return out.setReal(double(v.integer));
        case V::Decimal:
        case V::Text: {
            bool ok = false;
            // A decimal comma is accepted. For example, " 12,5 " becomes 12.5.
            const double d = (v.kind == V::Text ? text() : QString::fromLatin1(v.text))
                                 .trimmed()
                                 .replace(QLatin1Char(','), QLatin1Char('.'))
                                 .toDouble(&ok);
            return ok ? out.setReal(d) : cannot();
        }
        default: return cannot();
        }
    case Kind::Logical:
        switch (v.kind) {
        case V::Logical:
        // Any nonzero number counts as true and is stored as 1; zero is stored as 0.
        case V::Integer: return out.setInteger(v.integer != 0 ? 1 : 0);
        case V::Number: return out.setInteger(v.number != 0 ? 1 : 0);
        case V::Text: {
            // After trimming and upper-casing, the accepted spellings are T, TRUE, Y and 1 for
            // true, and F, FALSE, N and 0 for false. For example, " yes " is not accepted.
            const QString t = text().trimmed().toUpper();
            if (t == QLatin1String("T") || t == QLatin1String("TRUE") || t == QLatin1String("Y") ||
                t == QLatin1String("1"))
                return out.setInteger(1);
            if (t == QLatin1String("F") || t == QLatin1String("FALSE") || t == QLatin1String("N") ||
                t == QLatin1String("0"))
                return out.setInteger(0);
            return cannot();
        }
        default: return cannot();
        }
    case Kind::Date:
        switch (v.kind) {
        case V::Date:
        case V::Timestamp: return out.setDate(v.date);
        case V::Text: {
            const QString t = text().trimmed();
            // Formats are tried in this order, and the first valid date wins. For example,
            // "07.03.2024" fails "yyyy-MM-dd" and matches "dd.MM.yyyy" as 7 March 2024.
            for (const char *format : {"yyyy-MM-dd", "dd.MM.yyyy", "dd-MM-yyyy", "dd/MM/yyyy"}) {
                const QDate d = QDate::fromString(t, QLatin1String(format));
                if (d.isValid())
                    return out.setDate(d);
            }
            return cannot();
        }
        default: return cannot();
        }
    case Kind::Time:
        switch (v.kind) {
        case V::Time:
        case V::Timestamp: return out.setTime(v.time);
        // Time text is stored trimmed but not checked or reformatted.
        case V::Text: return out.setText(text().trimmed().toUtf8());
        default: return cannot();
        }
    }
    // Reached only if the column has a kind outside the switch.
    return cannot();
}

// Rental dates written with two-digit years land in the wrong century. The contract's month
// ("MM/YYYY") says which century the rental belongs to; a date far from it (more than fifty years)
// takes the century that puts it nearest the contract, so a rental of December 1999 returned in
// January 2000 keeps both its years.
void Importer::fixRentalDates(QVector<Cell> &row, const RentalColumns &at)
{
    // Only a month read as text can fix the dates. A null or blank month, or one not in "MM/YYYY"
    // form, leaves every date as read.
    const Cell &month = row[at.month];
    if (month.type != Cell::Text)
        return;
    const int contractYear = contractYearOf(month.text);
    if (contractYear < 0)
        return;
    for (const int column : at.dates) {
        Cell &cell = row[column];
        if (cell.type != Cell::Date)
            continue;
        const QDate d = cell.date;
        if (std::abs(d.year() - contractYear) <= 50)
            continue;
        // Among the centuries one below, equal to and one above the contract's, the one nearest
        // the contract is chosen; ties keep the year as read. For example, with contract 1999 and
        // date 1900-01-15, the candidates are 1800, 1900 and 2000, at distances 199, 99 and 1, so
        // 2000 wins.
        int best = d.year();
        for (int century = contractYear / 100 - 1; century <= contractYear / 100 + 1; ++century) {
            const int candidate = century * 100 + d.year() % 100;
            if (std::abs(candidate - contractYear) < std::abs(best - contractYear))
                best = candidate;
        }
        // The day is clamped to the new month's length. For example, 29 February moved to a year
        // that is not a leap year becomes the 28th.
        const QDate fixed(best, d.month(), std::min(d.day(), QDate(best, d.month(), 1).daysInMonth()));
        if (fixed.isValid() && fixed != d) {
            cell.date = fixed;
            ++centuryFixes_;
        }
    }
}

bool Importer::importTable(const TableSpec &spec)
{
    const QString tableName = QLatin1String(spec.table);
    paradox::Table table;
    QString why;
    // Opened again, since `checkFolder` only kept the path, code page and row count.
    if (!table.open(files_.value(tableName), &why)) {
        fail(why);
        return false;
    }
    const int codePage = codePages_.value(tableName);
    const QString file = table.fileName();
    // Columns by name, whatever their place and type in the old table.
    QVector<int> source;
    for (const ColumnSpec &c : spec.columns) {
        const int at = table.fieldIndex(QLatin1String(c.name));
        // A missing id column stops the import, because ids are needed for references, duplicates
        // and counters. Any other missing column gets the new-row value in every row, with one
        // note.
        if (at < 0) {
            if (c.kind == Kind::Id) {
                fail(QStringLiteral("Plik %1: brak kolumny %2 z identyfikatorami wierszy.")
                         .arg(file, QLatin1String(c.name)));
                return false;
            }
            note(QStringLiteral("%1: brak kolumny %2; każdy wiersz otrzymał wartość nowego wiersza (%3).")
                     .arg(file, QLatin1String(c.name), newRowValueText(c)));
        }
        source << at;
    }
    // Source fields that none of our columns name, compared without regard to case, are noted and
    // not read.
    for (const paradox::Field &f : table.fields()) {
        bool known = false;
        for (const ColumnSpec &c : spec.columns)
            known = known || f.name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0;
        if (!known)
            note(QStringLiteral("%1: kolumna %2 nie należy do tabeli %3; pominięto ją.").arg(file, f.name, tableName));
    }

    QStringList names;
    for (const ColumnSpec &c : spec.columns)
        names << QLatin1String(c.name);
    const bool clients = tableName == QLatin1String("klient");
    // The key sits at index `columns`, just after the spec's columns, so `row` has one more cell
    // than `source` for clients.
    if (clients)
        names << QStringLiteral("k_nazwa_klucz"); // our own sort key, made from the name
    const qsizetype columns = spec.columns.size();
    BulkWriter writer(db_, tableName, names);

    Totals &totals = totals_[tableName];
    // Positions in `names` match positions in `row`. This index and those below address cells of
    // the row being built; -1 marks a column the table does not have.
    const int idAt = spec.idColumn ? int(names.indexOf(QLatin1String(spec.idColumn))) : -1;
    const bool summed = clients || tableName == QLatin1String("auto") || tableName == QLatin1String("przyczep");
    // Meaningful only when `summed` is true. For other tables it points at a column name the table
    // lacks, and it is not used.
    const int sumAt =
        clients ? int(names.indexOf(QLatin1String("k_saldo")))
                : int(names.indexOf(QLatin1String(tableName == QLatin1String("auto") ? "a_wplywy" : "p_wplywy")));
    const bool rentals = tableName == QLatin1String("wypozycz");
    const int returnedAt = rentals ? int(names.indexOf(QLatin1String("w_zwrocono"))) : -1;
    RentalColumns rentalColumns;
    if (rentals) {
        rentalColumns.month = int(names.indexOf(QLatin1String("w_nr_umowy_temp")));
        rentalColumns.dates = {int(names.indexOf(QLatin1String("w_data_od"))),
                               int(names.indexOf(QLatin1String("w_data_do"))),
                               int(names.indexOf(QLatin1String("w_data_zwrotu")))};
    }
    const int numberAt = clients ? int(names.indexOf(QLatin1String("k_nr"))) : -1;
    const int nameAt = clients ? int(names.indexOf(QLatin1String("k_nazwa"))) : -1;
    // Every table's entry is made first: a reference into the hash must not move when another is added.
    if (ids_.isEmpty())
        for (const TableSpec &t : tables())
            ids_[QLatin1String(t.table)];
    // The ids of this table, filled row by row. The references below point at earlier tables'
    // finished sets, because `tables()` puts referenced tables first.
    QHash<qint64, int> &seen = ids_[tableName]; // id -> row
    seen.reserve(table.rowCount());
    const bool fees = tableName == QLatin1String("oplaty");
    const int feeRentalAt = fees ? int(names.indexOf(QLatin1String("o_w_id"))) : -1;
    const int clientAt = rentals ? int(names.indexOf(QLatin1String("w_k_id"))) : -1;
    const int carAt = rentals ? int(names.indexOf(QLatin1String("w_czy_auto"))) : -1;
    const int vehicleAt = rentals ? int(names.indexOf(QLatin1String("w_pojazd_id"))) : -1;
    const QHash<qint64, int> &clientIds = ids_[QStringLiteral("klient")];
    const QHash<qint64, int> &carIds = ids_[QStringLiteral("auto")];
    const QHash<qint64, int> &trailerIds = ids_[QStringLiteral("przyczep")];
    const QHash<qint64, int> &rentalIds = ids_[QStringLiteral("wypozycz")];
    QVector<Cell> row(names.size());
    paradox::RowsAhead ahead(table);
    // Exactly `rowCount()` rows are read. A read failure stops the import with the reader's
    // reason.
    for (int r = 0; r < table.rowCount(); ++r) {
        const QVector<paradox::Value> *read = ahead.next(&why);
        if (read == nullptr) {
            fail(why);
            return false;
        }
        const QVector<paradox::Value> &values = *read;
        const Where where{file, r};
        for (qsizetype c = 0; c < columns; ++c) {
            const int at = source[c];
            if (at < 0)
                newRowCell(spec.columns[c], row[c]);
            else
                convert(values[at], spec.columns[c], codePage, where, row[c]);
        }
        // The key is made from `k_nazwa` after conversion. A name that is not text is passed as an
        // empty string, and a null key becomes blank text.
        if (clients) {
            const Cell &name = row[nameAt];
            const QString key = SortKey::polish(name.type == Cell::Text ? QString::fromUtf8(name.text) : QString());
            if (key.isNull())
                row[columns].setBlankText();
            else
                row[columns].setText(key.toUtf8());
        }
        // Done before the ISO step below, because it works on cells that still hold dates.
        if (rentals)
            fixRentalDates(row, rentalColumns);
        // Dates are stored as ISO text; those outside any sensible span are named.
        for (qsizetype c = 0; c < columns; ++c) {
            Cell &cell = row[c];
            if (cell.type != Cell::Date)
                continue;
            const QDate d = cell.date;
            if (d.year() < 1900 || d.year() > 2100)
                note(QStringLiteral("%1, kolumna %2: data %3 leży poza latami 1900–2100; zapisano ją tak, jak ją "
                                    "odczytano.")
                         .arg(rowName(spec, r, idAt >= 0 ? &row[idAt] : nullptr), QLatin1String(spec.columns[c].name),
                              d.toString(Qt::ISODate)));
            cell.setIsoDate(d);
        }
        // A null id or a repeated id stops the whole import. The message names both rows; for
        // example, ids seen at rows 3 and 10 give "wiersze 3 i 10".
        if (idAt >= 0) {
            const Cell &id = row[idAt];
            if (id.type == Cell::Null) {
                fail(QStringLiteral("%1: wiersz bez identyfikatora %2; nic nie zapisano.")
                         .arg(where.text(), QLatin1String(spec.idColumn)));
                return false;
            }
            const qint64 n = id.toInteger();
            const auto before = seen.constFind(n);
            if (before != seen.constEnd()) {
                fail(QStringLiteral("Plik %1: identyfikator %2 = %3 występuje dwa razy (wiersze %4 i %5); "
                                    "takich wierszy nie można zapisać, nic nie zapisano.")
                         .arg(file, QLatin1String(spec.idColumn))
                         .arg(n)
                         .arg(before.value() + 1)
                         .arg(r + 1));
                return false;
            }
            seen.insert(n, r);
            // The highest id, or 0 for an empty table, feeds `raiseCounters` and is checked in
            // `verify`.
            totals.maxId = std::max(totals.maxId, n);
        }
        if (summed)
            totals.sum += Money::fromGrosze(row[sumAt].toInteger());
        // A null flag does not count as open. This matches the `w_zwrocono = 0` query in `verify`,
        // which skips nulls.
        if (rentals && row[returnedAt].type != Cell::Null && row[returnedAt].toInteger() == 0)
            ++totals.open;
        // A rental of a client or vehicle that is not there; a fee of a rental that is not there.
        if (rentals) {
            const Cell &client = row[clientAt];
            // The client must be an integer among the ids of `klient`. Otherwise the rental is
            // remembered as an orphan; its text is empty for a null cell.
            if (client.type != Cell::Integer || !clientIds.contains(client.integer))
                orphans_.append({row[idAt].integer, client.toString(), false, false});
            const Cell &car = row[carAt];
            const Cell &vehicle = row[vehicleAt];
            // The vehicle is checked only when the car flag is known: 1 means `auto`, any other
            // integer means `przyczep`. A rental with a null flag is not checked.
            if (car.type == Cell::Integer) {
                const bool isCar = car.integer == 1;
                if (vehicle.type != Cell::Integer || !(isCar ? carIds : trailerIds).contains(vehicle.integer))
                    orphans_.append({row[idAt].integer, vehicle.toString(), true, isCar});
            }
        }
        // Such fees are still written and are only counted.
        if (fees && (row[feeRentalAt].type != Cell::Integer || !rentalIds.contains(row[feeRentalAt].integer)))
            ++cancelledFees_;
        if (clients && !isEightDigits(row[numberAt]))
            note(QStringLiteral("%1: numer klienta „%2” nie ma ośmiu cyfr.")
                     .arg(rowName(spec, r, &row[idAt]), row[numberAt].toString()));
        ++totals.rows;
        // Cells are handed to the writer in column order, matching `names`.
        for (const Cell &cell : std::as_const(row)) {
            switch (cell.type) {
            case Cell::Null: writer.null(); break;
            case Cell::BlankText: writer.blankText(); break;
            case Cell::Integer: writer.integer(cell.integer); break;
            case Cell::Real: writer.real(cell.real); break;
            case Cell::Text: writer.text(cell.text); break;
            case Cell::Date: break; // made text above
            }
        }
        if (!writer.endRow()) {
            fail(QStringLiteral("Zapis tabeli %1 nie powiódł się; nic nie zapisano.").arg(tableName));
            return false;
        }
        // Counted across all tables, so the callback receives the overall position out of
        // `rowsTotal_`.
        if (progress_ && ++rowsDone_ % kProgressStep == 0)
            progress_(rowsDone_, rowsTotal_);
    }
    // Rows may still be buffered in the writer. Only a successful finish makes the table count as
    // written.
    if (!writer.finish()) {
        fail(QStringLiteral("Zapis tabeli %1 nie powiódł się; nic nie zapisano.").arg(tableName));
        return false;
    }
    tableLines_
        << QStringLiteral("%1 → %2: %3 wierszy (strona kodowa %4)").arg(file, tableName).arg(totals.rows).arg(codePage);
    return true;
}

// Each counter holds the id the next request receives: at least the highest id of its table
// plus one, whatever the old counter said.
bool Importer::raiseCounters()
{
    // Only tables with a counter take part. For example, a highest id of 120 needs 121: a stored
    // 100 is raised, while a stored 150 stays.
    for (const TableSpec &spec : tables()) {
        if (!spec.counter)
            continue;
        const QString name = QLatin1String(spec.counter);
        const qint64 needed = totals_.value(QLatin1String(spec.table)).maxId + 1;
        const QVariant stored = db_.readValue(QStringLiteral("SELECT NEXTID FROM LICZNIK WHERE TABELA = ?"), {name});
        // A missing counter row is added only for a table that has ids, since `needed > 1` means
        // at least one id above zero. An empty table leaves the counter absent.
        if (!stored.isValid()) {
            if (needed > 1) {
                db_.ExecuteSql(QStringLiteral("INSERT INTO LICZNIK (TABELA, NEXTID) VALUES (?, ?)"),
                               {name, qlonglong(needed)});
                note(QStringLiteral("Licznik %1: brak w tabeli LICZNIK; ustawiono %2.").arg(name).arg(needed));
            }
            continue;
        }
        if (stored.isNull() || stored.toLongLong() < needed) {
            db_.ExecuteSql(QStringLiteral("UPDATE LICZNIK SET NEXTID = ? WHERE TABELA = ?"), {qlonglong(needed), name});
            note(QStringLiteral("Licznik %1: podniesiono z %2 do %3 (najwyższy identyfikator tabeli %4 to %5).")
                     .arg(name, stored.isNull() ? QStringLiteral("pustego") : stored.toString())
                     .arg(needed)
                     .arg(QLatin1String(spec.table))
                     .arg(needed - 1));
        }
    }
    // Returns true in every case shown. Statement failures are caught later by the failure count
    // in `run`.
    return true;
}

// "LOGO" names a file on the old machine; the file is looked for by its name in the folder and
// the setting pointed at the copy in our database folder.
void Importer::pointLogo()
{
    // When several LOGO rows exist, the one with the lowest `sl_id` is read, but the update below
    // sets every LOGO row.
    const QVariant logo =
        db_.readValue(QStringLiteral("SELECT sl_wartosc FROM slownik WHERE sl_nazwa = 'LOGO' ORDER BY sl_id"));
    if (!logo.isValid() || logo.toString().trimmed().isEmpty())
        return;
    const QString old = logo.toString().trimmed();
    // The name after the last slash or backslash. For example, "C:\\stare\\logo.bmp" gives
    // "logo.bmp", which is then looked for in the source folder.
    const QString name = old.section(QRegularExpression(QStringLiteral("[\\\\/]")), -1);
    const QString found = name.isEmpty() ? QString() : findFile(dir_, name);
    if (found.isEmpty()) {
        note(QStringLiteral("Logo %1 nie znalazło się w folderze; ustawienie LOGO pozostawiono bez zmian.").arg(old));
        return;
    }
    logoSource_ = found;
    // The setting names the file where `placeFiles` will put it. The file is only staged by
    // `stageFiles` and moved after the commit.
    logoTarget_ = QDir(options_.databaseFolder).filePath(QFileInfo(found).fileName());
    db_.ExecuteSql(QStringLiteral("UPDATE slownik SET sl_wartosc = ? WHERE sl_nazwa = 'LOGO'"),
                   {QDir::toNativeSeparators(logoTarget_)});
}

void Importer::namedFindings()
{
    // Describes a contract as "umowa <number>/<month>", or says it has none when the number is
    // null.
    auto contract = [](const QVariant &number, const QVariant &month) {
        return number.isNull() ? QStringLiteral("bez numeru umowy")
                               : QStringLiteral("umowa %1/%2").arg(number.toString(), month.toString());
    };
    // Open rentals for which another open rental has the same vehicle kind and id. Each such
    // rental is listed, cars before trailers, then by vehicle and rental id.
    QSqlQuery q = db_.OpenQuery(
        QStringLiteral("SELECT w.w_id, w.w_czy_auto, w.w_pojazd_id, w.w_nr_umowy, w.w_nr_umowy_temp FROM wypozycz w "
                       "WHERE w.w_zwrocono = 0 AND EXISTS (SELECT 1 FROM wypozycz d WHERE d.w_zwrocono = 0 "
                       "AND d.w_czy_auto = w.w_czy_auto AND d.w_pojazd_id = w.w_pojazd_id AND d.w_id <> w.w_id) "
                       "ORDER BY w.w_czy_auto DESC, w.w_pojazd_id, w.w_id"));
    while (q.next())
        note(QStringLiteral("wypozycz, w_id = %1 (%2): %3 o identyfikatorze %4 jest wypożyczony więcej niż raz.")
                 .arg(q.value(0).toString(), contract(q.value(3), q.value(4)),
                      q.value(1).toInt() != 0 ? QStringLiteral("samochód") : QStringLiteral("przyczepa"),
                      q.value(2).toString()));
    // The numbers used more than once found in one pass over their index, then their rentals.
    q = db_.OpenQuery(
        QStringLiteral("SELECT w.w_id, w.w_nr_umowy, w.w_nr_umowy_temp FROM wypozycz w WHERE "
                       "(w.w_nr_umowy_temp, w.w_nr_umowy) IN (SELECT w_nr_umowy_temp, w_nr_umowy FROM wypozycz "
                       "WHERE w_nr_umowy IS NOT NULL AND w_nr_umowy_temp IS NOT NULL "
                       "GROUP BY w_nr_umowy_temp, w_nr_umowy HAVING COUNT(*) > 1) "
                       "ORDER BY w.w_nr_umowy_temp, w.w_nr_umowy, w.w_id"));
    // `mid(6)` removes the six characters "umowa " so the number fits into the sentence. The query
    // excludes null numbers, so the "bez numeru umowy" text never reaches here.
    while (q.next())
        note(QStringLiteral("wypozycz, w_id = %1: numer umowy %2 wydano w tym miesiącu więcej niż raz.")
                 .arg(q.value(0).toString(), contract(q.value(1), q.value(2)).mid(6)));
    // Releases the query's result before the later steps.
    q.finish();
    // Rentals of clients and vehicles that are not there were found while the rentals were read.
    std::stable_sort(orphans_.begin(), orphans_.end(), [](const Orphan &a, const Orphan &b) {
        // Client orphans come first, then vehicle orphans, each sorted by rental id.
        return a.vehicle != b.vehicle ? !a.vehicle : a.rental < b.rental;
    });
    for (const Orphan &o : std::as_const(orphans_)) {
        if (o.vehicle)
            note(QStringLiteral("wypozycz, w_id = %1: %2 o identyfikatorze %3 nie istnieje.")
                     .arg(QString::number(o.rental), o.car ? QStringLiteral("samochód") : QStringLiteral("przyczepa"),
                          o.what));
        else
            note(QStringLiteral("wypozycz, w_id = %1: klient o identyfikatorze %2 nie istnieje.")
                     .arg(QString::number(o.rental), o.what));
    }
    const qint64 cancelledFees = cancelledFees_;
    if (cancelledFees > 0)
        note(QStringLiteral("Opłaty anulowanych wypożyczeń (wiersze oplaty bez wypożyczenia): %1; to zwykły stan, "
                            "zapisano je.")
                 .arg(cancelledFees));
    if (centuryFixes_ > 0)
        note(QStringLiteral("Daty wypożyczeń z dwucyfrowym rokiem poprawione według miesiąca i roku umowy: %1.")
                 .arg(centuryFixes_));
    if (nulsDropped_ > 0)
        note(QStringLiteral("Znaki NUL usunięte z tekstów: %1.").arg(nulsDropped_));
}

// What was written, read back and compared with what was read, before the commit.
bool Importer::verify()
{
    // Each mismatch is collected, so a failure lists all of them at once.
    QStringList wrong;
    for (const TableSpec &spec : tables()) {
        const QString t = QLatin1String(spec.table);
        // Row counts of every table, and highest ids of tables with an id column, must match what
        // `importTable` counted. An empty table's highest id reads as 0 through `COALESCE`.
        const qint64 there = db_.readValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toLongLong();
        if (there != totals_.value(t).rows)
            wrong << QStringLiteral("tabela %1 ma %2 wierszy zamiast %3").arg(t).arg(there).arg(totals_.value(t).rows);
        if (spec.idColumn) {
            const qint64 max =
                db_.readValue(
                       QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(QLatin1String(spec.idColumn), t))
                    .toLongLong();
            if (max != totals_.value(t).maxId)
                wrong << QStringLiteral("najwyższy %1 to %2 zamiast %3")
                             .arg(QLatin1String(spec.idColumn))
                             .arg(max)
                             .arg(totals_.value(t).maxId);
        }
    }
    // Sums are compared as `Money`. Client balances and vehicle takings are compared as two
    // totals, the latter summed over cars and trailers together.
    const Money balances =
        Money::fromSql(db_.readValue(QStringLiteral("SELECT COALESCE(SUM(k_saldo), 0) FROM klient")));
    if (balances != totals_.value(QStringLiteral("klient")).sum)
        wrong << QStringLiteral("suma sald klientów %1 zamiast %2")
                     .arg(balances.toString(), totals_.value(QStringLiteral("klient")).sum.toString());
    const Money takingsRead = totals_.value(QStringLiteral("auto")).sum + totals_.value(QStringLiteral("przyczep")).sum;
    const Money takings =
        Money::fromSql(db_.readValue(QStringLiteral("SELECT COALESCE(SUM(a_wplywy), 0) FROM auto"))) +
        Money::fromSql(db_.readValue(QStringLiteral("SELECT COALESCE(SUM(p_wplywy), 0) FROM przyczep")));
    if (takings != takingsRead)
        wrong << QStringLiteral("suma wpływów pojazdów %1 zamiast %2").arg(takings.toString(), takingsRead.toString());
    const qint64 open =
        db_.readValue(QStringLiteral("SELECT COUNT(*) FROM wypozycz WHERE w_zwrocono = 0")).toLongLong();
    if (open != totals_.value(QStringLiteral("wypozycz")).open)
        wrong << QStringLiteral("otwartych wypożyczeń %1 zamiast %2")
                     .arg(open)
                     .arg(totals_.value(QStringLiteral("wypozycz")).open);
    if (!wrong.isEmpty()) {
        fail(QStringLiteral("Zapisane dane nie zgadzają się z odczytanymi (%1); nic nie zapisano.")
                 .arg(wrong.join(QStringLiteral("; "))));
        return false;
    }
    // Appended only on success, so it reports the checked figures.
    tableLines_ << QStringLiteral("Sprawdzono przed zapisaniem: liczby wierszy, suma sald klientów %1 zł, suma "
                                  "wpływów pojazdów %2 zł, otwarte wypożyczenia: %3, najwyższe identyfikatory.")
                       .arg(balances.toGroupedString(), takings.toGroupedString())
                       .arg(open);
    return true;
}

// The documents are copied beside their places first and moved in only once the tables are
// committed, so a failed import leaves the database folder as it was.
bool Importer::stageFiles()
{
    // Templates go to the database folder under their own names.
    QVector<QPair<QString, QString>> copies; // from, to
    for (const QString &name : documentFiles()) {
        const QString found = findFile(dir_, name);
        if (!found.isEmpty())
            copies.append({found, QDir(options_.databaseFolder).filePath(name)});
    }
    if (!logoSource_.isEmpty())
        copies.append({logoSource_, logoTarget_});
    // The settings file goes to the program folder. It is copied only when that folder is given
    // and no such file already exists there.
    const QString cfg = findFile(dir_, QStringLiteral("drivanatodo.cfg"));
    const QString cfgTarget = QDir(options_.programFolder).filePath(QStringLiteral("drivanatodo.cfg"));
    if (!cfg.isEmpty() && !options_.programFolder.isEmpty() && !QFileInfo::exists(cfgTarget))
        copies.append({cfg, cfgTarget});
    for (const auto &[from, to] : copies) {
        // A leftover copy under the temporary name from an earlier run is removed first. A failed
        // copy deletes every copy already made and stops the import.
        const QString temp = to + QStringLiteral(".wczytywany");
        QFile::remove(temp);
        if (!QFile::copy(from, temp)) {
            fail(QStringLiteral("Nie można skopiować pliku %1 do %2; nic nie zapisano.").arg(from, to));
            dropStaged();
            return false;
        }
        // Read and write for the owner, read-only for group and others.
        QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        staged_.append({temp, to});
        tableLines_ << QStringLiteral("%1 → %2").arg(QFileInfo(from).fileName(), to);
    }
    return true;
}

void Importer::placeFiles()
{
    // The target is removed first, because `QFile::rename` does not overwrite. A failed rename is
    // only noted, since the tables are already committed.
    for (const Staged &s : staged_) {
        QFile::remove(s.target);
        if (!QFile::rename(s.temp, s.target))
            note(QStringLiteral("Nie można umieścić pliku %1.").arg(s.target));
    }
    staged_.clear();
}

void Importer::dropStaged()
{
    for (const Staged &s : staged_)
        QFile::remove(s.temp);
    staged_.clear();
}

Outcome Importer::run(Database *scratchFor)
{
    Outcome out;
    // A folder that fails the checks is reported before any transaction begins.
    if (!checkFolder()) {
        out.report = error_;
        return out;
    }
    // A dry run goes through every step on a throw-away database, so it finds what the import
    // would, and writes nothing to the office's.
    if (scratchFor == nullptr && !options_.dryRun && holdsOffice(db_)) {
        out.report = QStringLiteral("Baza danych %1 zawiera już dane biura (klientów, pojazdy, wypożyczenia lub "
                                    "rezerwacje); wczytać tabele można tylko do pustej bazy. Nic nie zapisano.")
                         .arg(db_.address().describe());
        return out;
    }
    // Statements that fail without returning an error still raise this count. Comparing it before
    // the commit turns any such failure into a failed import.
    const quint64 failuresBefore = db_.failureCount();
    bool committed = false;
    {
        Transaction tx(db_);
        QStringList names;
        for (const TableSpec &spec : tables())
            names << QLatin1String(spec.table);
        // Each dialect supplies its own table-lock and start-up lock statements. An empty
        // statement means the dialect needs none.
        const QString lock = db_.dialect().lockTablesStatement(names);
        if (!lock.isEmpty())
            db_.ExecuteSql(lock);
        if (!db_.dialect().startUpLockStatement().isEmpty())
            db_.readValue(db_.dialect().startUpLockStatement());
        // Another desk may have written between the first look and the lock.
        if (scratchFor == nullptr && holdsOffice(db_)) {
            out.report = QStringLiteral("Baza danych %1 zawiera już dane biura; nic nie zapisano.")
                             .arg(db_.address().describe());
            return out;
        }
        // The settings, rates and counters of a new database give way to the office's own.
        for (const QString &t : names)
            db_.ExecuteSql(QStringLiteral("DELETE FROM %1").arg(t));
        // The guards come back at the next start once the rows allow; the import keeps every row.
        for (const Schema::Guard &g : Schema::guards())
            db_.ExecuteSql(QStringLiteral("DROP INDEX IF EXISTS %1").arg(g.name));
        // The rows go in faster without the other indexes, which are made again from the whole
        // tables once they are written.
        for (const QString &index : Schema::indexNames())
            db_.ExecuteSql(QStringLiteral("DROP INDEX IF EXISTS %1").arg(index));
        // Tables are imported in the order of `tables()`, and the first failure skips the rest.
        bool ok = !tx.failed();
        for (const TableSpec &spec : tables())
            ok = ok && importTable(spec);
        if (ok && progress_)
            progress_(rowsTotal_, rowsTotal_);
        // The start-up step inside the same transaction: the indexes made again from the whole
        // tables, the guards where the rows allow, the statistics; one commit for all of it.
        if (ok)
            ok = bringTablesUpToDate(db_) && !tx.failed();
        // The counters are raised after `bringTablesUpToDate`, from the highest ids collected
        // while reading.
        ok = ok && raiseCounters();
        // The logo setting is changed only when files will actually be staged, which a dry run
        // never does.
        if (ok && !options_.dryRun)
            pointLogo();
        if (ok)
            namedFindings();
        // Verification runs last, after every write of the transaction, so it checks what the
        // commit would keep.
        ok = ok && !tx.failed() && verify();
        if (ok && db_.failureCount() != failuresBefore) {
            ok = false;
            fail(QStringLiteral("Zapis do bazy nie powiódł się; nic nie zapisano."));
        }
        if (ok && !options_.dryRun) {
            // Files are staged before the commit, so a copy that fails stops the import with the
            // tables still uncommitted. The staged copies are deleted if the commit itself fails.
            ok = stageFiles() && tx.commit();
            if (!ok && error_.isEmpty())
                fail(QStringLiteral("Zatwierdzenie zapisu nie powiodło się; nic nie zapisano."));
            committed = ok;
        }
        // A failure returns from inside the block, so the transaction is left without a commit. A
        // dry run that reaches here with `ok` also leaves without a commit, having written
        // nothing.
        if (!ok) {
            dropStaged();
            out.report = error_;
            return out;
        }
    }
    // These steps run only after a real commit. A dry run goes straight to the report.
    if (committed) {
        placeFiles();
        // Non-empty when vehicles are still out twice. Its carriage returns are turned into line
        // feeds so the text fits the report's lines.
        const QString twice = vehiclesOutTwiceText(db_);
        if (!twice.isEmpty())
            note(QStringLiteral("Indeks chroniący przed podwójnym wypożyczeniem pojazdu nie został dodany:\n") +
                 QString(twice).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        // The guard against a repeated contract number is checked by name after the commit.
        if (!catalog::hasIndex(db_, QStringLiteral("wypozycz_umowa_nr")))
            note(QStringLiteral("Indeks chroniący przed podwójnym numerem umowy nie został dodany, dopóki numery "
                                "wymienione wyżej się powtarzają."));
        // The embedded file's statistics were gathered with the indexes. A server's are gathered
        // again here, outside the transaction, so that it also marks the pages it has seen whole and
        // lists read their indexes alone.
        if (db_.dialect().isServer())
            statistics::refresh(db_);
    }
    // The report has a heading, then the lock warnings, the table and file lines, and the findings
    // or the line saying there are none.
    QStringList report;
    report << QStringLiteral("%1 tabel z folderu %2")
                  .arg(options_.dryRun ? QStringLiteral("Próba wczytania (nic nie zapisano)")
                                       : QStringLiteral("Wczytanie"),
                       QDir::toNativeSeparators(QFileInfo(options_.folder).absoluteFilePath()));
    report << warnings_ << tableLines_;
    if (findings_.isEmpty())
        report << QStringLiteral("Uwag: brak.");
    else
        report << QStringLiteral("Uwagi (%1):").arg(findings_.size()) << findings_;
    out.ok = true;
    out.report = report.join(QLatin1Char('\n'));
    // The report file is written only after a real commit into a known database folder, named
    // after the current local time, such as "import-20240307-153000.txt". A file that cannot be
    // opened leaves `reportFile` empty.
    if (committed && !options_.databaseFolder.isEmpty()) {
        const QString file =
            QDir(options_.databaseFolder)
                .filePath(QStringLiteral("import-%1.txt")
                              .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(out.report.toUtf8() + '\n');
            out.reportFile = file;
        }
    }
    return out;
}

Outcome dryRun(const Options &options, const Progress &progress, Database &target)
{
    Outcome out;
    // The scratch database lives in a temporary folder made for this run, and `scratch` is opened
    // inside it.
    QTemporaryDir scratchDir;
    const QString file = scratchDir.filePath(Database::fileName());
    QString error;
    if (!scratchDir.isValid() || !Database::create(file, &error)) {
        out.report = QStringLiteral("Nie można przygotować próby wczytania: %1").arg(error);
        return out;
    }
    CollectedMessages said;
    // Messages from the scratch database are collected in `said` and not shown to the user.
    Database scratch(said);
    if (!scratch.open(file, &error)) {
        out.report = error;
        return out;
    }
    Options o = options;
    // The checks of the folder still compare it with the target's own folders.
    if (o.databaseFolder.isEmpty() && !target.filePath().isEmpty())
        o.databaseFolder = QFileInfo(target.filePath()).absolutePath();
    Importer importer(scratch, o, progress);
    // Passing the target as `scratchFor` skips the office-data checks that would otherwise be
    // applied to the scratch database. The target itself is not written.
    return importer.run(&target);
}

} // namespace

// Lists what a folder holds, for a look before importing. Missing or unreadable tables become
// lines of the result rather than errors, and the code page shown is the override when nonzero.
QStringList describeFolder(const QString &folder, int codePage)
{
    QStringList lines;
    const QDir dir(folder);
    for (const TableSpec &spec : tables()) {
        const QString path = findFile(dir, QLatin1String(spec.file));
        if (path.isEmpty()) {
            lines << QStringLiteral("%1: brak").arg(QLatin1String(spec.file));
            continue;
        }
        paradox::Table table;
        QString why;
        if (!table.open(path, &why)) {
            lines << why;
            continue;
        }
        lines << QStringLiteral("%1: %2 wierszy, strona kodowa %3")
                     .arg(table.fileName())
                     .arg(table.rowCount())
                     .arg(codePage != 0 ? codePage : table.codePage());
    }
    QStringList documents;
    for (const QString &name : documentFiles() + QStringList{QStringLiteral("drivanatodo.cfg")}) {
        const QString found = findFile(dir, name);
        if (!found.isEmpty())
            documents << QFileInfo(found).fileName();
    }
    lines << QStringLiteral("Szablony i inne pliki: %1")
                 .arg(documents.isEmpty() ? QStringLiteral("brak") : documents.join(QStringLiteral(", ")));
    return lines;
}

// A dry run is sent to a scratch database, and any other import writes into `target` directly.
Outcome importInto(Database &target, const Options &options, const Progress &progress)
{
    if (options.dryRun)
        return dryRun(options, progress, target);
    Importer importer(target, options, progress);
    return importer.run(nullptr);
}

Outcome importTo(const DatabaseAddress &target, const Options &options, const Progress &progress)
{
    Outcome out;
    if (!target.isValid()) {
        out.report = QStringLiteral("Nie rozpoznano adresu bazy danych.");
        return out;
    }
    QString error;
    // Only an embedded file that does not exist yet is created, and never for a dry run. `made`
    // remembers this so the file can be removed on failure.
    const bool made = !target.isServer() && !QFileInfo::exists(target.file) && !options.dryRun;
    if (made && !Database::create(target, &error)) {
        out.report = error;
        return out;
    }
    CollectedMessages said;
    {
        Database db(said);
        // A dry run against an embedded file that does not exist opens nothing. `dryRun` then
        // compares folders using the unopened database's path.
        if (!options.dryRun || target.isServer() || QFileInfo::exists(target.file)) {
            if (!db.open(target, &error)) {
                out.report = error;
                return out;
            }
        }
        out = importInto(db, options, progress);
        // On failure, the database's own messages follow the report.
        if (!out.ok && !said.texts.isEmpty())
            out.report += QLatin1Char('\n') + said.said();
        // Closed before the file may be removed below.
        db.close();
    }
    // A new file that received nothing goes, so that nothing is left behind.
    if (made && !out.ok)
        QFile::remove(target.file);
    return out;
}

} // namespace paradoximport
