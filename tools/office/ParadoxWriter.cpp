/*
 * Writes every table the Paradox import knows into its own Paradox file through pxlib, column for
 * column as the import's specs list them. For each table, writeTables builds a Column for every
 * kept spec column, plus any requested extra text columns, and chooses each one's Paradox type and
 * byte length. A TableFile then creates the file, puts each row read from the SQLite table, and
 * finishes the file. The TableFile owns the pxlib document from create to finish, and memos go to
 * a .mb file beside the table. Rentals and fees get the oddities Options asks for as they are
 * written.
 */
#include "office/ParadoxWriter.h"

#include "data/Database.h"
#include "maintenance/ParadoxImport.h"
#include "platform/Messages.h"
#include "platform/paradox/CodePages.h"
#include "platform/paradox/ParadoxTable.h"

#include "platform/paradox/Pxlib.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTime>
#include <QVector>
#include <cstring>

namespace paradoxwriter {

namespace {

using paradox::FieldType;
using paradoximport::Kind;

// Dates are stored as day counts: a date's Julian day minus this constant, so Julian day 1721426
// is written as 1.
constexpr qint64 kJulianDayOfDayZero = 1721425;
constexpr int kMemoLength = 30; // 20 bytes of the memo in the record, 10 of its place in the .mb file
// finish pads the .mb file to a whole multiple of this many bytes.
constexpr int kMemoBlock = 4096;

// extra marks a column added from Options::extra; it has no SQLite column behind it and is filled
// with fixed text.
struct Column {
    QString name;
    Kind kind = Kind::Text;
    FieldType type = FieldType::Alpha;
    int length = 0;
    bool extra = false;
};

// With varied types on, six named columns take another type whatever their kind. Otherwise the
// kind alone decides, and text becomes Alpha.
FieldType typeFor(const QString &column, Kind kind, bool varied)
{
    if (varied) {
        if (column == QLatin1String("k_id"))
            return FieldType::AutoIncrement;
        if (column == QLatin1String("w_nr_umowy"))
            return FieldType::Short;
        if (column == QLatin1String("k_ilosc_trans"))
            return FieldType::Number;
        if (column == QLatin1String("s_km_ponad_limit"))
            return FieldType::Bcd;
        if (column == QLatin1String("k_ost_wyp"))
            return FieldType::Timestamp;
        if (column == QLatin1String("p_uwagi"))
            return FieldType::FormattedMemo;
    }
    switch (kind) {
    case Kind::Id:
    case Kind::Integer: return FieldType::Long;
    case Kind::Money: return FieldType::Money;
    case Kind::Real: return FieldType::Number;
    case Kind::Logical: return FieldType::Logical;
    case Kind::Date: return FieldType::Date;
    case Kind::Time: return FieldType::Time;
    case Kind::Memo: return FieldType::Memo;
    case Kind::Text: break;
    }
    return FieldType::Alpha;
}

// Gives a field's byte length in the record: Alpha keeps the spec's width, fixed types use their
// own size, and memos take kMemoLength. Any other type falls back to the width.
int lengthFor(FieldType type, int width)
{
    switch (type) {
    case FieldType::Alpha: return width;
    case FieldType::Short:
    case FieldType::Date: return type == FieldType::Short ? 2 : 4;
    case FieldType::Long:
    case FieldType::AutoIncrement:
    case FieldType::Time: return 4;
    case FieldType::Money:
    case FieldType::Number:
    case FieldType::Timestamp: return 8;
    case FieldType::Logical: return 1;
    case FieldType::Bcd: return 17;
    case FieldType::Memo:
    case FieldType::FormattedMemo: return kMemoLength;
    default: break;
    }
    return width;
}

class TableFile {
public:
    ~TableFile()
    {
        if (doc_) {
            PX_close(doc_);
            PX_delete(doc_);
        }
    }

    bool create(const QString &path, const QVector<Column> &columns, int codePage, QString *error)
    {
        PX_boot();
        doc_ = PX_new();
        columns_ = columns;
        auto *fields = static_cast<pxfield_t *>(doc_->malloc(doc_, sizeof(pxfield_t) * columns.size(), "fields"));
        bool memos = false;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            fields[i].px_fname = PX_strdup(doc_, columns[i].name.toLatin1().constData());
            fields[i].px_ftype = char(columns[i].type);
            fields[i].px_flen = columns[i].length;
            // BCD fields get 2 decimal places, matching the 2 that put passes to PX_put_data_bcd.
            fields[i].px_fdc = columns[i].type == FieldType::Bcd ? 2 : 0;
            memos = memos || columns[i].type == FieldType::Memo || columns[i].type == FieldType::FormattedMemo;
        }
        if (PX_create_file(doc_, fields, int(columns.size()), QFile::encodeName(path).constData(),
                           pxfFileTypNonIndexDB) < 0) {
            *error = QStringLiteral("Nie można utworzyć %1.").arg(path);
            return false;
        }
        // The code page is set in the header after the file exists; put encodes text into the same
        // code page.
        doc_->px_head->px_doscodepage = codePage;
        if (memos) {
            // The memo file shares the table's base name, so klient.db gets klient.mb.
            memoPath_ = path.left(path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".mb");
            if (PX_set_blob_file(doc_, QFile::encodeName(memoPath_).constData()) < 0) {
                *error = QStringLiteral("Nie można utworzyć %1.").arg(memoPath_);
                return false;
            }
        }
        // One record buffer, sized from the created file, is reused for every row.
        record_.resize(PX_get_recordsize(doc_));
        return true;
    }

    // One row: a value per column, NULL for blank; text already in the code page.
    bool put(const QVariantList &row, int codePage, QString *error)
    {
        // Zeroing first leaves NULL fields and empty text as all-zero bytes.
        record_.fill(0);
        char *data = record_.data();
        for (qsizetype i = 0; i < columns_.size(); ++i) {
            const Column &c = columns_[i];
            const QVariant &v = row[i];
            char *at = data;
            // at is the field's place in the record. The pointer moves on by every column's
            // length, NULL or not, so each field's offset is the sum of the lengths before it.
            data += c.length;
            if (v.isNull())
                continue;
            switch (c.type) {
            case FieldType::Alpha:
            case FieldType::Memo:
            case FieldType::FormattedMemo: {
                QByteArray bytes;
                if (!paradox::encode(v.toString(), codePage, &bytes)) {
                    *error = QStringLiteral("Kolumna %1: tekst „%2” ma znak spoza strony kodowej %3.")
                                 .arg(c.name, v.toString())
                                 .arg(codePage);
                    return false;
                }
                if (bytes.isEmpty())
                    break;
                if (c.type == FieldType::Alpha) {
                    // Length is checked in encoded bytes; text exactly as long as the field fits,
                    // with no terminator.
                    if (bytes.size() > c.length) {
                        *error = QStringLiteral("Kolumna %1: tekst „%2” dłuższy niż %3 znaków.")
                                     .arg(c.name, v.toString())
                                     .arg(c.length);
                        return false;
                    }
                    memcpy(at, bytes.constData(), size_t(bytes.size()));
                } else if (PX_put_data_blob(doc_, at, c.length, bytes.data(), int(bytes.size())) < 0) {
                    *error = QStringLiteral("Kolumna %1: notatki nie można zapisać.").arg(c.name);
                    return false;
                }
                break;
            }
            case FieldType::Short: PX_put_data_short(doc_, at, c.length, short(v.toInt())); break;
            case FieldType::Long:
            case FieldType::AutoIncrement: PX_put_data_long(doc_, at, c.length, v.toInt()); break;
            // Money is held in grosze, so 12345 is written as 123.45.
            case FieldType::Money: PX_put_data_double(doc_, at, c.length, double(v.toLongLong()) / 100.0); break;
            case FieldType::Number: PX_put_data_double(doc_, at, c.length, v.toDouble()); break;
            case FieldType::Bcd: {
                const qint64 g = v.toLongLong();
                // BCD goes in as text with two decimals: 12345 gives "123.45". For −5 the whole
                // part is 0 and loses its sign, giving "0.05", so the minus is put back in front.
                // For −12345 the whole part −123 keeps its own sign.
                QByteArray text =
                    QByteArray::number(g / 100) + '.' + QByteArray::number(qAbs(g % 100)).rightJustified(2, '0');
                if (g < 0 && g > -100)
                    text.prepend('-');
                PX_put_data_bcd(doc_, at, 2, text.data());
                break;
            }
            case FieldType::Logical: PX_put_data_byte(doc_, at, c.length, char(v.toInt() != 0 ? 1 : 0)); break;
            case FieldType::Date:
                PX_put_data_long(doc_, at, c.length, int(v.toDate().toJulianDay() - kJulianDayOfDayZero));
                break;
            case FieldType::Time:
                PX_put_data_long(doc_, at, c.length,
                                 QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss")).msecsSinceStartOfDay());
                break;
            case FieldType::Timestamp:
                PX_put_data_double(doc_, at, c.length,
                                   double(v.toDate().toJulianDay() - kJulianDayOfDayZero) * 86400000.0);
                break;
            default: break;
            }
        }
        if (PX_put_record(doc_, record_.data()) < 0) {
            *error = QStringLiteral("Nie można zapisać wiersza.");
            return false;
        }
        return true;
    }

    bool finish(QString *error)
    {
        // The document is closed before padding so that pxlib has written the .mb file out. doc_
        // is cleared so the destructor does not close it a second time.
        PX_close(doc_);
        PX_delete(doc_);
        doc_ = nullptr;
        // The library leaves the memo file's last block short; the old engine's files are whole
        // blocks.
        if (!memoPath_.isEmpty()) {
            QFile mb(memoPath_);
            const qint64 size = mb.size();
            // Padding example: a 5000-byte file grows by 4096 − 904 to 8192 bytes, while a file
            // already a whole multiple is left as it is.
            if (size % kMemoBlock != 0 && !mb.resize(size + kMemoBlock - size % kMemoBlock)) {
                *error = QStringLiteral("Nie można dopełnić %1.").arg(memoPath_);
                return false;
            }
        }
        return true;
    }

private:
    pxdoc_t *doc_ = nullptr;
    QVector<Column> columns_;
    QByteArray record_;
    QString memoPath_;
};

} // namespace

bool writeTables(const QString &databaseFile, const QString &folder, const Options &options, QString *error)
{
    // Messages the database would show are only collected here, not shown.
    CollectedMessages said;
    Database db(said);
    if (!db.open(databaseFile, error))
        return false;
    QDir().mkpath(folder);
    for (const paradoximport::TableSpec &spec : paradoximport::tables()) {
        const QString table = QLatin1String(spec.table);
        QVector<Column> columns;
        QStringList read;
        for (const paradoximport::ColumnSpec &c : spec.columns) {
            const QString name = QLatin1String(c.name);
            // A left-out column is dropped from both the file and the SELECT, so read and the
            // first entries of columns stay matched index for index.
            if (options.leftOut.contains(table + QLatin1Char('.') + name))
                continue;
            Column col;
            col.name = name;
            col.kind = c.kind;
            col.type = typeFor(name, c.kind, options.variedTypes);
            col.length = lengthFor(col.type, c.width);
            columns << col;
            read << name;
        }
        for (const QString &extra : options.extra) {
            if (extra.section(QLatin1Char('.'), 0, 0) != table)
                continue;
            Column col;
            // Everything after the first dot is the name, so "klient.uwaga" adds a column uwaga,
            // written as 20-byte Alpha.
            col.name = extra.section(QLatin1Char('.'), 1);
            col.length = 20;
            col.extra = true;
            columns << col;
        }
        const QString fileName = QLatin1String(spec.file);
        TableFile file;
        if (!file.create(QDir(folder).filePath(fileName), columns, options.codePage, error))
            return false;
        const bool rentals = table == QLatin1String("wypozycz");
        const int idAt = rentals ? int(read.indexOf(QStringLiteral("w_id"))) : -1;
        const int returnedAt = rentals ? int(read.indexOf(QStringLiteral("w_zwrocono"))) : -1;
        const int numberAt = rentals ? int(read.indexOf(QStringLiteral("w_nr_umowy"))) : -1;
        // Counts down as returned rentals are met, so the first twoDigitYearRentals of them, in
        // query order, are moved a century back.
        int earlyCentury = options.twoDigitYearRentals;
        qint64 maxId = 0;
        QVariantList openRow;
        QSqlQuery q = db.OpenQuery(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                       .arg(read.join(QStringLiteral(", ")), table, db.dialect().storedOrder()));
        // Extra columns come after the ones read, so their fixed text is appended in the same
        // order. An error from put gets the file's name in front.
        auto write = [&](QVariantList row) {
            for (const Column &c : columns)
                if (c.extra)
                    row << QStringLiteral("dodatkowa");
            if (!file.put(row, options.codePage, error)) {
                *error = QStringLiteral("%1: %2").arg(fileName, *error);
                return false;
            }
            return true;
        };
        while (q.next()) {
            QVariantList row;
            for (qsizetype i = 0; i < read.size(); ++i) {
                QVariant v = q.value(int(i));
                // Dates are read back as ISO text and turned into QDate, which put needs for Date
                // fields.
                if (columns[i].kind == Kind::Date && !v.isNull())
                    v = QDate::fromString(v.toString(), Qt::ISODate);
                row << v;
            }
            if (rentals) {
                maxId = std::max(maxId, row[idAt].toLongLong());
                if (row[returnedAt].toInt() != 0 && earlyCentury > 0) {
                    --earlyCentury;
                    for (const char *d : {"w_data_od", "w_data_do", "w_data_zwrotu"}) {
                        QVariant &cell = row[read.indexOf(QLatin1String(d))];
                        if (!cell.isNull())
                            cell = cell.toDate().addYears(-100);
                    }
                }
                // Keeps a copy of the first open rental, taken before it is written, for
                // vehicleOutTwice.
                if (row[returnedAt].toInt() == 0 && openRow.isEmpty())
                    openRow = row;
            }
            if (!write(row))
                return false;
        }
        // The copy is written once more with an id past every rental and a contract number 900
        // higher, so the same vehicle is out on two open rentals.
        if (rentals && options.vehicleOutTwice && !openRow.isEmpty()) {
            openRow[idAt] = maxId + 1;
            openRow[numberAt] = openRow[numberAt].toInt() + 900;
            if (!write(openRow))
                return false;
        }
        if (table == QLatin1String("oplaty")) {
            // These fee rows point at rental ids starting 5000 past the highest, so no rental
            // matches them. Their fee is the lowest-numbered dictionary entry of group 'o'.
            const QVariant fee = db.readValue(QStringLiteral("SELECT MIN(sl_id) FROM slownik WHERE sl_grupa = 'o'"));
            const qint64 gone =
                db.readValue(QStringLiteral("SELECT COALESCE(MAX(w_id), 0) FROM wypozycz")).toLongLong();
            for (int i = 0; i < options.cancelledRentalFees; ++i)
                if (!write({fee, gone + 5000 + i}))
                    return false;
        }
        // finish pads the memo file; on an early return the destructor still closes the document.
        if (!file.finish(error))
            return false;
    }
    return true;
}

} // namespace paradoxwriter
