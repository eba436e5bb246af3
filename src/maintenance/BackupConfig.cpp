#include "maintenance/BackupConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace backup {

namespace {

const QString kYears = QStringLiteral("[YYYY]");
const QString kThisYear = QStringLiteral("[XXXX]");
const QString kNumbered = QStringLiteral("[0000]");

QString decode(const QByteArray &data)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // Hand-edited files from older editors are in the Central European code page.
    QStringDecoder cp1250("windows-1250");
    if (cp1250.isValid())
        return cp1250.decode(data);
    return QString::fromLatin1(data);
}

bool hasWildcard(const QString &s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// Hidden files count; sockets, pipes, devices and broken links do not (reading a pipe would
// stall the backup, a broken link would fail it).
constexpr QDir::Filters kFiles = QDir::Files | QDir::Hidden;
constexpr QDir::Filters kFolders = QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot;

} // namespace

ConfigLine classifyLine(const QString &raw)
{
    QString line = raw;
    line.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (line.left(3).compare(QStringLiteral("REM"), Qt::CaseInsensitive) == 0)
        return {LineKind::Comment, line};
    if (line.startsWith(kYears))
        return {LineKind::EveryYear, line.mid(6)};
    if (line.startsWith(kThisYear))
        return {LineKind::CurrentYear, line.mid(6)};
    if (line.startsWith(kNumbered))
        return {LineKind::Numbered, line.mid(6)};
    if (line.contains(QStringLiteral("/*/")))
        return {LineKind::Subfolders, line};
    return {LineKind::Plain, line};
}

QList<ConfigLine> parseConfig(const QByteArray &data)
{
    QString text = decode(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<ConfigLine> result;
    result.reserve(lines.size());
    for (const QString &l : std::as_const(lines))
        result.append(classifyLine(l));
    return result;
}

bool isSafeArchiveName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &p : parts)
        if (p.isEmpty() || p == QStringLiteral(".") || p == QStringLiteral(".."))
            return false;
    return true;
}

EntryCollector::EntryCollector(QString sourceFolder, QString baseFolder, int currentYear)
        : source_(QDir::cleanPath(std::move(sourceFolder))), base_(QDir::cleanPath(std::move(baseFolder))),
          year_(currentYear)
{}

void EntryCollector::excludeFolder(const QString &folder)
{
    excluded_.append(QDir::cleanPath(folder) + QLatin1Char('/'));
}

void EntryCollector::addLine(const ConfigLine &line)
{
    const bool keepFolders = line.text.contains(QLatin1Char('/'));
    switch (line.kind) {
    case LineKind::Comment: return;
    case LineKind::EveryYear:
        for (int y = 1999; y <= 2030; ++y)
            if (QFileInfo(base_ + QLatin1Char('/') + QString::number(y)).isDir())
                addPattern(QString::number(y) + line.text, true);
        return;
    case LineKind::CurrentYear:
        if (QFileInfo(base_ + QLatin1Char('/') + QString::number(year_)).isDir())
            addPattern(QString::number(year_) + line.text, true);
        return;
    case LineKind::Numbered:
        for (int i = 1; i <= 999; ++i) {
            const QString folder = QStringLiteral("Config/%1").arg(i, 8, 10, QLatin1Char('0'));
            if (QFileInfo(base_ + QLatin1Char('/') + folder).isDir())
                addPattern(folder + line.text, true);
        }
        return;
    case LineKind::Subfolders: {
        // Only the files lying directly inside each subfolder of P; deeper levels are not taken.
        const QString p = line.text.left(line.text.indexOf(QLatin1Char('/')) + 1);
        const QString parent = QDir::isAbsolutePath(p) ? p : base_ + QLatin1Char('/') + p;
        QDir dir(parent);
        const QStringList folders = dir.entryList(kFolders, QDir::Name);
        for (const QString &d : folders) {
            QDir sub(dir.filePath(d));
            const QStringList files = sub.entryList(kFiles, QDir::Name);
            for (const QString &f : files)
                addFile(sub.filePath(f), true);
        }
        return;
    }
    case LineKind::Plain: addPattern(line.text, keepFolders); return;
    }
}

void EntryCollector::addPattern(const QString &pattern, bool keepFolders)
{
    if (pattern.isEmpty())
        return;
    const QString path = QDir::isAbsolutePath(pattern) ? pattern : base_ + QLatin1Char('/') + pattern;
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const QString folder = path.left(slash);
    QString mask = path.mid(slash + 1);
    if (hasWildcard(folder))
        return; // only the last part of an entry may be a mask
    if (!hasWildcard(mask)) {
        const QFileInfo info(path);
        if (info.isFile()) {
            addFile(info.absoluteFilePath(), keepFolders);
        } else if (info.isDir()) {
            // A folder named on its own gives the files lying in it, with its name; never its whole
            // tree, so that a line such as "\\" cannot pull in a whole disk.
            QDir dir(path);
            const QStringList files = dir.entryList(kFiles, QDir::Name);
            for (const QString &f : files)
                addFile(dir.filePath(f), true);
        }
        return;
    }
    if (mask == QStringLiteral("*.*"))
        mask = QStringLiteral("*"); // as on the system the files come from: also names without a dot
    QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    const QStringList files = dir.entryList({mask}, kFiles, QDir::Name);
    for (const QString &f : files)
        addFile(dir.filePath(f), keepFolders);
}

void EntryCollector::addFile(const QString &absolutePath, bool keepFolders)
{
    const QString clean = QDir::cleanPath(absolutePath);
    if (seen_.contains(clean) || !QFileInfo(clean).isFile())
        return;
    for (const QString &folder : std::as_const(excluded_))
        if (clean.startsWith(folder))
            return;
    const QString fileName = clean.mid(clean.lastIndexOf(QLatin1Char('/')) + 1);
    QString name = fileName;
    if (keepFolders && clean.startsWith(source_ + QLatin1Char('/')))
        name = clean.mid(source_.size() + 1);
    if (!isSafeArchiveName(name))
        return;
    seen_.insert(clean);
    entries_.append({clean, name});
}

} // namespace backup
