/*
 * Opens a table file of the old desktop database through pxlib on a FILE opened read-only, checks
 * the header against the file's size and field list, and then decodes one record at a time into
 * Value objects. open() must succeed before read(); it fills fields_, offsets_ and rows_ and, when
 * any field is a memo, opens the .mb file and maps it where it can. read() has the library copy
 * the raw record into record_, then converts each field from its own bytes, with readMemo() and
 * memoBytes() fetching memo text. close() undoes everything open() set up and is run again by
 * open() and by the destructor, so one Table can be reopened on another file.
 */
#include "platform/paradox/ParadoxTable.h"

#include "platform/paradox/Pxlib.h"
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

namespace {

// Day 1 of the table's dates is 1 January of year 1; Qt counts Julian days.
constexpr qint64 kJulianDayOfDayZero = 1721425;
// Milliseconds in a day, 24 * 60 * 60 * 1000; splits a time or a timestamp into a day count and a
// time of day.
constexpr qint64 kMsPerDay = 86400000;

// True for a length of 0 as well, so an empty field counts as blank.
bool allZero(const char *data, int length)
{
    for (int i = 0; i < length; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

// Unsigned little-endian 32-bit value at p, built byte by byte so neither alignment nor the host's
// byte order matters: the bytes 01 02 00 00 give 0x201, that is 513.
quint32 little32(const char *p)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

// The library opens what it is given; a FILE of ours opened read-only keeps the table untouched.
struct FileCloser {
    FILE *fp = nullptr;
    // Closes only while fp is still set; open() clears fp once the library has taken the stream,
    // so each early return closes the file and a successful open leaves it to close().
    ~FileCloser()
    {
        if (fp)
            std::fclose(fp);
    }
};

} // namespace

namespace paradox {

Table::Table() = default;

Table::~Table()
{
    close();
}

// Error callback handed to the library in open(); self is the Table passed to PX_new3. Only the
// last message is kept, and callers clear it before a library call so an old complaint is not
// reported again.
void Table::collectError(px_doc *, int, const char *message, void *self)
{
    static_cast<Table *>(self)->libraryError_ = QString::fromLocal8Bit(message);
}

QString Table::fileName() const
{
    return QFileInfo(path_).fileName();
}

// Every error text starts with the file's name, as in "Plik dane.db: ...".
QString Table::fail(const QString &what) const
{
    return QStringLiteral("Plik %1: %2").arg(fileName(), what);
}

// Names are compared without letter case, so DANE.DB finds dane.MB; the first matching name the
// directory lists wins.
QString Table::memoFileFor(const QString &tablePath)
{
    const QFileInfo info(tablePath);
    const QString wanted = info.completeBaseName() + QStringLiteral(".mb");
    for (const QString &name : info.dir().entryList(QDir::Files))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return info.dir().filePath(name);
    return {};
}

// Each step first checks what is held, so calling it twice or before open() does nothing more.
void Table::close()
{
    if (doc_) {
        // The FILE is taken from the library's stream before the document is deleted, and closed
        // only after PX_close and PX_delete are done with it.
        FILE *fp = doc_->px_stream ? doc_->px_stream->s.fp : nullptr;
        PX_close(doc_);
        PX_delete(doc_);
        doc_ = nullptr;
        if (fp)
            std::fclose(fp);
    }
    // The map is released before memo_ closes.
    if (memoMap_)
        memo_.unmap(const_cast<uchar *>(memoMap_));
    memoMap_ = nullptr;
    memoSize_ = 0;
    memo_.close();
    fields_.clear();
    offsets_.clear();
    rows_ = 0;
}

// Every failure sets *error and leaves the table closed, so rowCount() is 0 afterwards.
bool Table::open(const QString &path, QString *error)
{
    close();
    path_ = path;
    const QFileInfo info(path);
    if (!info.isFile()) {
        *error = fail(QStringLiteral("nie ma takiego pliku."));
        return false;
    }
    // The fixed part of the header must be there before the library reads it.
    if (info.size() < 0x78) {
        *error = fail(QStringLiteral("plik jest obcięty albo nie jest tabelą (za krótki nagłówek)."));
        return false;
    }
    // Held by FileCloser until the library accepts it, so every return before that closes it.
    FileCloser file{std::fopen(QFile::encodeName(path).constData(), "rb")};
    if (!file.fp) {
        *error = fail(QStringLiteral("nie można otworzyć pliku do odczytu."));
        return false;
    }
    PX_boot();
    // collectError gets this as its user data, so the library's messages land in libraryError_.
    doc_ = PX_new3(&Table::collectError, nullptr, nullptr, nullptr, this);
    libraryError_.clear();
    if (!doc_ || PX_open_fp(doc_, file.fp) < 0) {
        *error = fail(QStringLiteral("uszkodzony nagłówek, plik nie jest tabelą (%1).")
                          .arg(libraryError_.isEmpty() ? QStringLiteral("brak opisu") : libraryError_));
        // A document the library could not open is only deleted; the FILE still belongs to file
        // and closes on return.
        if (doc_) {
            PX_delete(doc_);
            doc_ = nullptr;
        }
        return false;
    }
    file.fp = nullptr; // closed with the table from now on
    const pxhead_t *head = doc_->px_head;
    // Only the two data-file types pass; any other file type is refused here.
    const bool dataFile = head->px_filetype == pxfFileTypIndexDB || head->px_filetype == pxfFileTypNonIndexDB;
    // px_maxtablesize counts kilobytes per block: a value of 4 gives 4096-byte blocks.
    const qint64 blockSize = qint64(head->px_maxtablesize) * 1024;
    if (!dataFile || head->px_numfields <= 0 || head->px_recordsize <= 0 || blockSize <= 0 || head->px_numrecords < 0) {
        *error = fail(QStringLiteral("uszkodzony nagłówek, plik nie jest tabelą danych."));
        close();
        return false;
    }
    if (head->px_encryption != 0) {
        *error = fail(QStringLiteral("tabela jest zaszyfrowana hasłem."));
        close();
        return false;
    }
    // The file must hold the header and every declared block: a 2048-byte header with 10 blocks of
    // 4096 needs 43008 bytes. More records than the header's theoretical count is refused as well.
    if (info.size() < qint64(head->px_headersize) + qint64(head->px_fileblocks) * blockSize ||
        qint64(head->px_numrecords) > qint64(head->px_theonumrecords)) {
        *error = fail(QStringLiteral("plik jest obcięty (ma %1 bajtów, nagłówek zapowiada %2).")
                          .arg(info.size())
                          .arg(qint64(head->px_headersize) + qint64(head->px_fileblocks) * blockSize));
        close();
        return false;
    }
    // Code page of the text values; read() keeps text in it and leaves decoding to the caller.
    codePage_ = head->px_doscodepage;
    rows_ = head->px_numrecords;
    // Fields lie back to back in the record, so a field's offset is the sum of the lengths before
    // it: lengths 10, 4 and 8 give offsets 0, 10 and 14 and a 22-byte record.
    int offset = 0;
    bool memos = false;
    for (int i = 0; i < head->px_numfields; ++i) {
        const pxfield_t &f = head->px_fields[i];
        Field field;
        field.name = QString::fromLatin1(f.px_fname);
        field.type = FieldType(uchar(f.px_ftype));
        field.length = f.px_flen;
        field.decimals = f.px_fdc;
        memos = memos || field.type == FieldType::Memo || field.type == FieldType::FormattedMemo;
        fields_ << field;
        offsets_ << offset;
        offset += f.px_flen;
    }
    // A sum different from the record size would put read()'s offsets in the wrong place, so the
    // table is refused.
    if (offset != head->px_recordsize) {
        *error = fail(QStringLiteral("uszkodzony nagłówek (długość wiersza nie zgadza się z polami)."));
        close();
        return false;
    }
    // Raw record buffer, reused by every read().
    record_.resize(head->px_recordsize);
    if (memos) {
        const QString memoPath = memoFileFor(path);
        if (memoPath.isEmpty()) {
            *error = fail(QStringLiteral("brak pliku notatek %1.mb obok tabeli.").arg(info.completeBaseName()));
            close();
            return false;
        }
        memo_.setFileName(memoPath);
        if (!memo_.open(QIODevice::ReadOnly)) {
            *error = fail(QStringLiteral("nie można otworzyć pliku notatek %1.").arg(QFileInfo(memoPath).fileName()));
            close();
            return false;
        }
        // Read through a map of the file where it can be had: a memo is then a copy, not a seek
        // and a read.
        memoSize_ = memo_.size();
        // When the map fails or the file is empty, memoMap_ stays null and memoBytes() falls back
        // to seek and read.
        memoMap_ = memoSize_ > 0 ? memo_.map(0, memoSize_) : nullptr;
    }
    return true;
}

// When two fields differ only in letter case, the first one wins.
int Table::fieldIndex(const QString &name) const
{
    for (qsizetype i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Sets value to Text, or Blank for an empty memo; read() has already emptied value->text. On
// failure *error holds a short reason that read() wraps with the row and the field.
bool Table::readMemo(const char *data, int length, Value *value, QString *error)
{
    // The record holds the memo's first bytes, then where the rest lies in the .mb file: its
    // offset (the low byte an entry of the block's table), its size and a modification number.
    const int leader = length - 10;
    const quint32 where = little32(data + leader);
    const quint32 size = little32(data + leader + 4);
    value->kind = Value::Text;
    // A size of 0 is a blank memo, whatever the offset holds.
    if (size == 0) {
        value->kind = Value::Blank;
        return true;
    }
    // With no offset, the whole memo must sit in the leading bytes.
    if (where == 0) {
        if (size > quint32(leader)) {
            *error = QStringLiteral("notatka dłuższa niż jej miejsce w wierszu");
            return false;
        }
        value->text = QByteArray(data, int(size));
        return true;
    }
    // For where = 0x3005, the block starts at 0x3000 and the memo is entry 5 of its table.
    const qint64 block = where & 0xFFFFFF00u;
    const int entry = int(where & 0xFFu);
    auto truncated = [&]() {
        *error = QStringLiteral("plik %1 jest obcięty albo uszkodzony").arg(QFileInfo(memo_).fileName());
        return false;
    };
    char head[12];
    if (!memoBytes(block, sizeof head, head))
        return truncated();
    qint64 start = 0;
    // Entry 0xFF marks a memo in blocks of its own: the block must be of type 2 and repeat the
    // size at bytes 3 to 6, and the text follows a 9-byte header.
    if (entry == 0xFF) {
        // A memo of whole blocks of its own.
        if (head[0] != 2 || little32(head + 3) != size)
            return truncated();
        start = block + 9;
    } else {
        // A block shared by small memos, with a table of five-byte entries after its header.
        char slot[5];
        // Entry n starts 12 + 5 * n bytes into the block, so entry 5 is at block + 37.
        if (head[0] != 3 || !memoBytes(block + 12 + entry * 5, 5, slot))
            return truncated();
        // Start and room are in 16-byte units: slot bytes 3 and 2 put the text 48 bytes into the
        // block with 32 bytes of room, too little for a size of 40. A start of 0 would point into
        // the block's header.
        start = block + qint64(uchar(slot[0])) * 16;
        const qint64 room = qint64(uchar(slot[1])) * 16;
        if (uchar(slot[0]) == 0 || room < qint64(size))
            return truncated();
    }
    // Checked before text is resized, so a size from a damaged pointer never allocates past the
    // file.
    if (start + qint64(size) > memoSize_)
        return truncated();
    value->text.resize(qsizetype(size));
    if (!memoBytes(start, size, value->text.data()))
        return truncated();
    return true;
}

// Bounds are checked against the size found at open(), for the map and for reading alike; negative
// positions and lengths are refused.
bool Table::memoBytes(qint64 at, qint64 length, char *out)
{
    if (at < 0 || length < 0 || at + length > memoSize_)
        return false;
    if (memoMap_) {
        std::memcpy(out, memoMap_ + at, size_t(length));
        return true;
    }
    // Without a map, a short read counts as lying beyond the end.
    return memo_.seek(at) && memo_.read(out, length) == length;
}

// values is resized to one entry per field and every entry is overwritten, so the caller can pass
// the same vector for every row. The row in error texts is counted from 1.
bool Table::read(int row, QVector<Value> *values, QString *error)
{
    values->resize(fields_.size());
    libraryError_.clear();
    if (!doc_ || row < 0 || row >= rows_ || !PX_get_record(doc_, row, record_.data())) {
        *error = fail(QStringLiteral("nie można odczytać wiersza %1 (%2).")
                          .arg(row + 1)
                          .arg(libraryError_.isEmpty() ? QStringLiteral("plik uszkodzony") : libraryError_));
        return false;
    }
    char *rec = record_.data();
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        const Field &f = fields_[i];
        char *data = rec + offsets_[i];
        // Reset field by field, so the text's buffer is kept for the next row.
        Value &v = (*values)[i];
        v.kind = Value::Blank;
        v.integer = 0;
        v.number = 0;
        v.text.resize(0);
        v.date = QDate();
        v.time = QTime();
        // A memo decides blankness from the size in its pointer, before the all-zero test below.
        if (f.type == FieldType::Memo || f.type == FieldType::FormattedMemo) {
            QString why;
            if (!readMemo(data, f.length, &v, &why)) {
                *error = fail(QStringLiteral("wiersz %1, pole %2: %3.").arg(row + 1).arg(f.name, why));
                return false;
            }
            continue;
        }
        // Alpha and Bytes lose only trailing zero bytes; a field of nothing but zeros stays Blank,
        // and the text stays in the table's code page.
        if (f.type == FieldType::Alpha || f.type == FieldType::Bytes) {
            int used = f.length;
            while (used > 0 && data[used - 1] == 0)
                --used;
            if (used > 0) {
                v.kind = Value::Text;
                v.text.append(data, used);
            }
            continue;
        }
        // Every blank fixed-size value is all zero bytes; the library does not say so for all.
        if (allZero(data, f.length))
            continue;
        // A library call returning a positive number read a value; otherwise the value stays
        // Blank.
        switch (f.type) {
        case FieldType::Short: {
            short s = 0;
            if (PX_get_data_short(doc_, data, f.length, &s) > 0) {
                v.kind = Value::Integer;
                v.integer = s;
            }
            break;
        }
        // Dates and times are stored as long integers and read alike before their kind is chosen.
        case FieldType::Long:
        case FieldType::AutoIncrement:
        case FieldType::Date:
        case FieldType::Time: {
            long l = 0;
            if (PX_get_data_long(doc_, data, f.length, &l) <= 0)
                break;
            if (f.type == FieldType::Date) {
                v.kind = Value::Date;
                // Days counted from day 1: a stored 738000 becomes Julian day 2459425.
                v.date = QDate::fromJulianDay(qint64(l) + kJulianDayOfDayZero);
            } else if (f.type == FieldType::Time) {
                v.kind = Value::Time;
                // Milliseconds since midnight, kept within one day: 90000000 gives 3600000, that
                // is 01:00.
                v.time = QTime::fromMSecsSinceStartOfDay(int(l % kMsPerDay));
            } else {
                v.kind = Value::Integer;
                v.integer = l;
            }
            break;
        }
        case FieldType::Money:
        case FieldType::Number:
        case FieldType::Timestamp: {
            double d = 0;
            if (PX_get_data_double(doc_, data, f.length, &d) <= 0)
                break;
            if (f.type == FieldType::Timestamp) {
                // A double of milliseconds, split into whole days and the rest: 86400000 * 3 +
                // 5000 gives day 3 at 00:00:05.
                const auto ms = qint64(d);
                v.kind = Value::Timestamp;
                v.date = QDate::fromJulianDay(ms / kMsPerDay + kJulianDayOfDayZero);
                v.time = QTime::fromMSecsSinceStartOfDay(int(ms % kMsPerDay));
            } else {
                v.kind = Value::Number;
                v.number = d;
            }
            break;
        }
        case FieldType::Logical: {
            char b = 0;
            if (PX_get_data_byte(doc_, data, f.length, &b) > 0) {
                v.kind = Value::Logical;
                v.integer = b != 0 ? 1 : 0;
            }
            break;
        }
        case FieldType::Bcd: {
            char *text = nullptr;
            // The library hands back the decimal as text in its own buffer; it is copied, then
            // released with the document's free function.
            if (PX_get_data_bcd(doc_, reinterpret_cast<unsigned char *>(data), f.decimals, &text) > 0 && text) {
                v.kind = Value::Decimal;
                v.text = QByteArray(text);
                doc_->free(doc_, text);
            }
            break;
        }
        default: break; // pictures and binary fields carry nothing the office's tables hold
        }
    }
    return true;
}

} // namespace paradox
