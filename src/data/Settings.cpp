/*
 * Reads and writes named settings and fees in the table slownik through Database. A setting row is
 * found by its name together with the group that groupOf derives from that name. Only rows with
 * sl_aktualny = 1 count as current. Group and logo rewrites run inside a Transaction, taking new
 * row ids from NextId. Document formats are assembled from per-kind prefixed names, with fixed
 * defaults for anything missing or out of range.
 */
#include "data/Settings.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "data/NextId.h"

#include <QDir>
#include <QSqlQuery>

Qt::Alignment DocumentFormat::alignment() const
{
    // Codes 1, 0 and any other value all give left alignment.
    switch (alignmentCode) {
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

QColor DocumentFormat::qcolor() const
{
    return fmt::colorFromInt(color);
}

Money FeeRow::amount() const
{
    // Unparsable text gives a default-constructed Money rather than failing.
    return Money::parse(amountText).value_or(Money());
}

QString SettingsDictionary::prefix(DocumentKind kind)
{
    // Indexed by the enum's value, so the array order must follow DocumentKind 0..3; group()
    // relies on the same order.
    static const char *prefixes[] = {"UMA_", "UMP_", "ZWA_", "ZWP_"};
    return QString::fromLatin1(prefixes[int(kind)]);
}

QString SettingsDictionary::group(DocumentKind kind)
{
    static const char *groups[] = {"um", "ump", "zwa", "zwp"};
    return QString::fromLatin1(groups[int(kind)]);
}

const QStringList &SettingsDictionary::fontSizes()
{
    static const QStringList sizes = {"7",  "8",  "9",  "10", "11", "12", "13", "14", "16", "18", "20", "22", "24",
                                      "26", "28", "30", "32", "34", "36", "38", "40", "42", "44", "46", "48"};
    return sizes;
}

const QStringList &SettingsDictionary::dateCheckNames()
{
    static const QStringList names = {"DATA_AC", "DATA_OC", "DATA_BTP", "DATA_ZK", "DATA_INNE"};
    return names;
}

// Example: "UMP_FONTSIZE" fails "UMA_" at k=0, matches "UMP_" at k=1 with suffix FONTSIZE in the
// list, and gives "ump". "UMA_COLOR" matches no list entry, so it falls through to the later
// checks.
QString SettingsDictionary::groupOf(const QString &name)
{
    static const QStringList formatNames = {"FONT",   "FONTSIZE",  "FONTCOLOR", "ILEEGZ",   "BOLD",
                                            "ITALIC", "UNDERLINE", "STRIKEOUT", "ALIGNMENT"};
    for (int k = 0; k < 4; ++k) {
        const QString p = prefix(DocumentKind(k));
        if (name.startsWith(p) && formatNames.contains(name.mid(p.size())))
            return group(DocumentKind(k));
    }
    if (name == QLatin1String("LOGO") || name.startsWith(QLatin1String("NG_")))
        return QStringLiteral("nagl");
    if (dateCheckNames().contains(name))
        return QStringLiteral("d");
    if (name == keepDaysName() || name == keepMonthsName())
        return QStringLiteral("kopie");
    return {};
}

std::optional<QString> SettingsDictionary::read(const QString &name) const
{
    // A name outside the catalogue gives an empty group, and the query then looks only for rows
    // whose sl_grupa equals that empty text.
    const QString grp = groupOf(name);
    QSqlQuery q = db_.OpenQuery(QStringLiteral("SELECT sl_wartosc FROM slownik WHERE sl_nazwa = ? AND sl_grupa = ? "
                                               "AND sl_aktualny = 1 ORDER BY sl_id"),
                                {name, grp});
    // With duplicate current rows the one with the lowest sl_id wins. A failed query reads as a
    // missing setting.
    if (q.isActive() && q.next())
        return q.value(0).toString();
    return std::nullopt;
}

bool SettingsDictionary::dateCheckEnabled(const QString &name) const
{
    // Examples: no row gives true, an empty value gives false, "Tak" gives true, "N" gives false.
    const auto v = read(name);
    if (!v)
        return true;
    if (v->isEmpty())
        return false;
    const QChar c = v->at(0);
    return c == QLatin1Char('T') || c == QLatin1Char('t') || c == QLatin1Char('Y') || c == QLatin1Char('y');
}

int SettingsDictionary::count(const QString &name, int missing) const
{
    const auto v = read(name);
    bool ok = false;
    // Examples: " 45 " gives 45; "-3", "abc" or a missing row give the missing value.
    const int n = v ? v->trimmed().toInt(&ok) : 0;
    return ok && n >= 0 ? n : missing;
}

bool SettingsDictionary::replaceGroup(const QString &grp, const QList<QPair<QString, QString>> &values)
{
    Transaction tx(db_);
    // Letterhead rows share group "nagl" with LOGO, which setLogo alone manages, so this delete
    // spares it.
    if (grp == QLatin1String("nagl"))
        db_.ExecuteSql(QStringLiteral("DELETE FROM slownik WHERE sl_grupa = 'nagl' AND sl_nazwa <> 'LOGO'"));
    else
        db_.ExecuteSql(QStringLiteral("DELETE FROM slownik WHERE sl_grupa = ?"), {grp});
    for (const auto &[name, value] : values) {
        // Stops inserting after the first failed statement or a zero id; what is stored then
        // depends on the commit result returned below.
        if (tx.failed())
            break;
        const int id = NextId(db_, QStringLiteral("SLOWNIK"));
        if (id == 0)
            break;
        db_.ExecuteSql(
            QStringLiteral(
                "INSERT INTO slownik (sl_id, sl_grupa, sl_nazwa, sl_wartosc, sl_aktualny) VALUES (?, ?, ?, ?, 1)"),
            {id, grp, name, value});
    }
    return tx.commit();
}

bool SettingsDictionary::setLogo(const QString &path)
{
    Transaction tx(db_);
    // Removes every LOGO row first, so at most one remains after the insert.
    db_.ExecuteSql(QStringLiteral("DELETE FROM slownik WHERE sl_grupa = 'nagl' AND sl_nazwa = 'LOGO'"));
    if (!path.isEmpty() && !tx.failed()) {
        const int id = NextId(db_, QStringLiteral("SLOWNIK"));
        if (id != 0)
            db_.ExecuteSql(QStringLiteral("INSERT INTO slownik (sl_id, sl_grupa, sl_nazwa, sl_wartosc, sl_aktualny) "
                                          "VALUES (?, 'nagl', 'LOGO', ?, 1)"),
                           {id, path});
    }
    return tx.commit();
}

std::optional<QString> SettingsDictionary::logoPath(const QString &databaseFolder) const
{
    const auto stored = read(QStringLiteral("LOGO"));
    // Empty or absolute stored paths come back unchanged. Example: stored "logo.png" with folder
    // "/data/biuro" gives "/data/biuro/logo.png".
    if (!stored || stored->isEmpty() || QDir::isAbsolutePath(*stored))
        return stored;
    return QDir::cleanPath(QDir(databaseFolder).absoluteFilePath(*stored));
}

QString SettingsDictionary::logoToStore(const QString &path, const QString &databaseFolder)
{
    if (path.trimmed().isEmpty())
        return QString();
    // A path typed without its folder means a file of the database folder, as it is read.
    const QString file = QDir::cleanPath(QDir(databaseFolder).absoluteFilePath(path.trimmed()));
    // The trailing '/' keeps "/data/biuro2/x" from counting as inside "/data/biuro".
    const QString folder = QDir::cleanPath(QDir(databaseFolder).absolutePath()) + QLatin1Char('/');
    // Example: "/data/biuro/img/a.png" gives "img/a.png". The folder itself fails the size check
    // and is stored in full.
    return file.startsWith(folder) && file.size() > folder.size() ? file.mid(folder.size()) : file;
}

QList<FeeRow> SettingsDictionary::currentFees() const
{
    QList<FeeRow> fees;
    // The ordering clause comes from the database dialect and is appended as SQL text.
    QSqlQuery q = db_.OpenQuery(
        QStringLiteral(
            "SELECT sl_id, sl_nazwa, sl_wartosc FROM slownik WHERE sl_grupa = 'o' AND sl_aktualny = 1 ORDER BY ") +
        db_.dialect().storedOrder());
    while (q.next())
        fees.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return fees;
}

std::optional<Money> SettingsDictionary::feeAmount(int feeId) const
{
    // No sl_aktualny filter, so deactivated fees still give their amount. A missing row gives an
    // invalid variant.
    const QVariant v = db_.readValue(QStringLiteral("SELECT sl_wartosc FROM slownik WHERE sl_id = ?"), {feeId});
    if (!v.isValid())
        return std::nullopt;
    return Money::parse(v.toString());
}

bool SettingsDictionary::updateFee(int id, const QString &title, const QString &amountText)
{
    return db_.ExecuteSql(QStringLiteral("UPDATE slownik SET sl_nazwa = ?, sl_wartosc = ? WHERE sl_id = ?"),
                          {title, amountText, id});
}

bool SettingsDictionary::insertFee(int id, const QString &title, const QString &amountText)
{
    return db_.ExecuteSql(QStringLiteral("INSERT INTO slownik (sl_id, sl_grupa, sl_nazwa, sl_wartosc, sl_aktualny) "
                                         "VALUES (?, 'o', ?, ?, 1)"),
                          {id, title, amountText});
}

bool SettingsDictionary::deactivateFee(int id)
{
    // The row stays in the table, so feeAmount still finds it for older records.
    return db_.ExecuteSql(QStringLiteral("UPDATE slownik SET sl_aktualny = 0 WHERE sl_id = ?"), {id});
}

DocumentFormat SettingsDictionary::loadDocumentFormat(DocumentKind kind) const
{
    const QString p = prefix(kind);
    DocumentFormat f;
    f.fontName = read(p + "FONT").value_or(QStringLiteral("Courier New"));
    const QString size = read(p + "FONTSIZE").value_or(QStringLiteral("11"));
    // A size not in fontSizes(), such as "15", falls back to 11.
    f.fontSize = fontSizes().contains(size) ? size.toInt() : 11;
    f.color = read(p + "FONTCOLOR").value_or(QStringLiteral("0")).toInt();
    f.copies = read(p + "ILEEGZ").value_or(QStringLiteral("2"));
    // Only the exact text "True" sets a style; "true" or "1" leave it off.
    auto flag = [&](const char *n) { return read(p + QLatin1String(n)).value_or(QString()) == QLatin1String("True"); };
    f.bold = flag("BOLD");
    f.italic = flag("ITALIC");
    f.underline = flag("UNDERLINE");
    f.strikeOut = flag("STRIKEOUT");
    const int a = read(p + "ALIGNMENT").value_or(QStringLiteral("0")).toInt();
    // Example: a stored "4" or "-1" becomes 0.
    f.alignmentCode = (a >= 1 && a <= 3) ? a : 0;
    return f;
}

void SettingsDictionary::loadDocumentFormats(DocumentFormats &formats) const
{
    // Array index k matches DocumentKind(k).
    for (int k = 0; k < 4; ++k)
        formats[k] = loadDocumentFormat(DocumentKind(k));
}
