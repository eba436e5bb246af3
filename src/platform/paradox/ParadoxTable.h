#pragma once

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QTime>
#include <QVector>

struct px_doc;

// A table file of the old desktop database, read row by row through pxlib and never written.
// Memos are read from the table's .mb file by our own code: the library's memo reader ends the
// process on a sound memo file. Blank values are told from the field's bytes, because the library
// reads a blank long integer, date or time as -2147483648 without saying it is blank.
namespace paradox {

// The field types of the table header.
enum class FieldType {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Money = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FormattedMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoIncrement = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

struct Field {
    QString name;
    FieldType type = FieldType::Alpha;
    int length = 0;   // bytes in the record
    int decimals = 0; // of a BCD field
};

// One value of a row. Text is kept in the table's code page: the caller converts it, so it can
// name what does not convert.
struct Value {
    enum Kind { Blank, Integer, Number, Decimal, Logical, Text, Date, Time, Timestamp };
    Kind kind = Blank;
    qint64 integer = 0; // Integer, Logical (0 or 1)
    double number = 0;  // Number (also money)
    QByteArray text;    // Text; Decimal as "-123.45"
    QDate date;         // Date, Timestamp
    QTime time;         // Time, Timestamp
};

class Table {
public:
    Table();
    ~Table();
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    // Opens the table file for reading and checks its header and size. A table with memo fields
    // needs its .mb file beside it (found in any letter case). *error names the file and the fault.
    bool open(const QString &path, QString *error);
    void close();

    int rowCount() const { return rows_; }
    int codePage() const { return codePage_; }
    const QVector<Field> &fields() const { return fields_; }
    int fieldIndex(const QString &name) const; // any letter case; -1 when missing
    QString fileName() const;

    // Reads row `row` (from 0) into *values, one per field. False when the record or a memo
    // cannot be read; *error then names the file, the row and the fault.
    bool read(int row, QVector<Value> *values, QString *error);

    // The .mb file beside a table file, or empty when there is none.
    static QString memoFileFor(const QString &tablePath);

private:
    bool readMemo(const char *data, int length, Value *value, QString *error);
    // Bytes of the .mb file; false when they lie beyond its end.
    bool memoBytes(qint64 at, qint64 length, char *out);
    QString fail(const QString &what) const;

    px_doc *doc_ = nullptr;
    QString path_;
    QFile memo_;
    const uchar *memoMap_ = nullptr;
    qint64 memoSize_ = 0;
    QByteArray record_;
    QVector<Field> fields_;
    QVector<int> offsets_;
    int rows_ = 0;
    int codePage_ = 0;
    QString libraryError_; // the library's last complaint
    static void collectError(px_doc *doc, int level, const char *message, void *self);
};

} // namespace paradox
