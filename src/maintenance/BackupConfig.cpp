#include "maintenance/BackupConfig.h"

#include "platform/rtf/CodePages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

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
    // Hand-edited files from older editors are in the Central European code page. The table is
    // our own: a converter of the platform made for every file costs far more than the reading.
    text.clear();
    text.reserve(data.size());
    for (const char c : data)
        text.append(QChar(rtf::fromCp1250(static_cast<unsigned char>(c))));
    return text;
}

// The entries of a folder, as the system spells them: regular files or folders, only those whose
// names are no UTF-8 or all.
QList<QByteArray> rawEntries(const QByteArray &path, bool folders, bool onlyUndecodable)
{
    QList<QByteArray> names;
#ifdef Q_OS_UNIX
    DIR *dir = opendir(path.constData());
    if (!dir)
        return names;
    while (const dirent *e = readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        if (onlyUndecodable) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            [[maybe_unused]] const QString decoded = utf8.decode(name); // the decoder runs when its result is taken
            if (!utf8.hasError())
                continue;
        }
        struct stat st;
        if (stat((path + '/' + name).constData(), &st) == 0 && (folders ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)))
            names.append(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
#else
    Q_UNUSED(path);
    Q_UNUSED(folders);
    Q_UNUSED(onlyUndecodable);
#endif
    return names;
}

QList<QByteArray> undecodableFiles(const QString &folder)
{
    return rawEntries(QFile::encodeName(folder), false, true);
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
    // No file name holds a NUL; and a line met before adds nothing new.
    if (line.kind == LineKind::Comment || line.text.contains(QChar(0)))
        return;
    const QString key = QString::number(int(line.kind)) + line.text;
    if (linesDone_.contains(key))
        return;
    linesDone_.insert(key);
    const bool keepFolders = line.text.contains(QLatin1Char('/'));
    switch (line.kind) {
    case LineKind::Comment: return;
    case LineKind::EveryYear:
        for (const QString &year : yearFolders())
            addPattern(year + line.text, true);
        return;
    case LineKind::CurrentYear:
        if (QFileInfo(base_ + QLatin1Char('/') + QString::number(year_)).isDir())
            addPattern(QString::number(year_) + line.text, true);
        return;
    case LineKind::Numbered:
        for (const QString &folder : numberedFolders())
            addPattern(folder + line.text, true);
        return;
    case LineKind::Subfolders: {
        // Only the files lying directly inside each subfolder of P; deeper levels are not taken.
        const QString p = line.text.left(line.text.indexOf(QLatin1Char('/')) + 1);
        const QString parent = QDir::isAbsolutePath(p) ? p : base_ + QLatin1Char('/') + p;
        QDir dir(parent);
        const QStringList folders = dir.entryList(kFolders, QDir::Name);
        for (const QString &d : folders)
            addFilesOf(dir.filePath(d), {}, true);
        // A subfolder whose name is no UTF-8 cannot be opened by its shown name: its files are
        // taken by the names the system gives them.
        const QByteArray local = QFile::encodeName(QDir::cleanPath(dir.absolutePath()));
        for (const QByteArray &d : rawEntries(local, true, true)) {
            const QString shownFolder = dir.filePath(QString::fromUtf8(d));
            for (const QByteArray &f : rawEntries(local + '/' + d, false, false))
                addFile(shownFolder + QLatin1Char('/') + QString::fromUtf8(f), true, local + '/' + d + '/' + f);
        }
        return;
    }
    case LineKind::Plain: addPattern(line.text, keepFolders); return;
    }
}

const QStringList &EntryCollector::yearFolders()
{
    // The base folder is listed once, not asked about 32 years for every such line.
    if (!years_) {
        years_.emplace();
        const QStringList names = QDir(base_).entryList(kFolders, QDir::Name);
        for (int y = 1999; y <= 2030; ++y)
            if (names.contains(QString::number(y)))
                years_->append(QString::number(y));
    }
    return *years_;
}

const QStringList &EntryCollector::numberedFolders()
{
    // Config/00000001 .. Config/00000999 that exist, from one listing of Config.
    if (!numbered_) {
        numbered_.emplace();
        const QStringList names = QDir(base_ + QStringLiteral("/Config")).entryList(kFolders, QDir::Name);
        for (int i = 1; i <= 999; ++i) {
            const QString name = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
            if (names.contains(name))
                numbered_->append(QStringLiteral("Config/") + name);
        }
    }
    return *numbered_;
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
            addFilesOf(path, {}, true);
        }
        return;
    }
    if (mask == QStringLiteral("*.*"))
        mask = QStringLiteral("*"); // as on the system the files come from: also names without a dot
    addFilesOf(folder.isEmpty() ? QStringLiteral("/") : folder, mask, keepFolders);
}

void EntryCollector::addFilesOf(const QString &folder, const QString &mask, bool keepFolders)
{
    const QRegularExpression matches(mask.isEmpty() ? QStringLiteral(".*")
                                                    : QRegularExpression::wildcardToRegularExpression(mask));
    if (!matches.isValid())
        return; // a mask such as "[a" matches no name
    const QDir dir(folder);
    const QStringList files =
        mask.isEmpty() ? dir.entryList(kFiles, QDir::Name) : dir.entryList({mask}, kFiles, QDir::Name);
    for (const QString &f : files)
        addFile(dir.filePath(f), keepFolders);
    // Qt shows a name that is no UTF-8 with replacement characters and cannot open the file by
    // it: such files are taken by the name the system gives them.
    const QList<QByteArray> raw = undecodableFiles(folder);
    if (raw.isEmpty())
        return;
    const QByteArray local = QFile::encodeName(QDir::cleanPath(dir.absolutePath()));
    for (const QByteArray &name : raw) {
        const QString shown = QString::fromUtf8(name);
        if (matches.match(shown).hasMatch())
            addFile(dir.filePath(shown), keepFolders, local + '/' + name);
    }
}

void EntryCollector::addFile(const QString &absolutePath, bool keepFolders, const QByteArray &localPath)
{
    const QString clean = QDir::cleanPath(absolutePath);
    const QString key = localPath.isEmpty() ? clean : QString::fromLatin1(localPath.toHex());
    if (seen_.contains(key) || (localPath.isEmpty() && !QFileInfo(clean).isFile()))
        return;
    for (const QString &folder : std::as_const(excluded_))
        if (clean.startsWith(folder))
            return;
    const QString fileName = clean.mid(clean.lastIndexOf(QLatin1Char('/')) + 1);
    QString name = fileName;
    if (keepFolders && clean.startsWith(source_ + QLatin1Char('/')))
        name = clean.mid(source_.size() + 1);
    // Characters an archive name may not hold become "_"; the file is packed all the same and
    // the closing message says under which name.
    QString safe = name;
    for (QChar &c : safe)
        if (c == QLatin1Char(':') || c == QLatin1Char('\\') || c == QChar::ReplacementCharacter || c.unicode() < 32)
            c = QLatin1Char('_');
    if (!isSafeArchiveName(safe))
        return;
    safe = uniqueName(safe);
    seen_.insert(key);
    names_.insert(safe);
    entries_.append({clean, safe, localPath});
    if (safe != name || !localPath.isEmpty())
        renamed_.append({clean, safe});
}

QString EntryCollector::uniqueName(const QString &name) const
{
    if (!names_.contains(name))
        return name;
    // A second file under the same name would replace the first inside the archive.
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot <= slash + 1)
        dot = int(name.size());
    for (int n = 2;; ++n) {
        const QString candidate = name.left(dot) + QStringLiteral("~%1").arg(n) + name.mid(dot);
        if (!names_.contains(candidate))
            return candidate;
    }
}

} // namespace backup
