// Reads any bytes as a backup configuration and collects the files it names from a small
// office folder: nothing may crash, and no name in the archive may leave the folder it is
// extracted to.
#include "maintenance/BackupConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {
QTemporaryDir *office = nullptr;

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    office = new QTemporaryDir;
    const QString b = office->path() + QLatin1Char('/');
    for (const char *f : {"drivana.db", "umowaA.rtf", ".ukryty", "2008/a.txt", "2025/b.txt", "Config/00000001/c.cfg",
                          "Config/00000007/d.cfg", "Dane/A/e.txt", "Dane/A/glebiej/f.txt", "Backups/DRIVANA_1.zip",
                          "umowa:2025.rtf", "Dane/B/a\\b.txt"})
        touch(b + QLatin1String(f));
    // A name in the old code page, which is no UTF-8.
    if (FILE *f = std::fopen((QFile::encodeName(b) + "\xb3.txt").constData(), "wb"))
        std::fclose(f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<backup::ConfigLine> lines = backup::parseConfig(input);
    // Each line is looked at on its own, so a long file stays quick.
    backup::EntryCollector collector(office->path(), office->path(), 2025);
    collector.excludeFolder(office->path() + QStringLiteral("/Backups"));
    for (const backup::ConfigLine &line : lines)
        collector.addLine(line);
    for (const backup::Entry &e : collector.entries()) {
        // Files elsewhere (an absolute line) may come and go while the fuzzer runs; the office's do not.
        const bool inOffice = e.filePath.startsWith(office->path() + QLatin1Char('/'));
        struct stat st;
        const QByteArray local = e.localPath.isEmpty() ? QFile::encodeName(e.filePath) : e.localPath;
        const bool isFile = stat(local.constData(), &st) == 0 && S_ISREG(st.st_mode);
        if (!backup::isSafeArchiveName(e.archiveName) || (inOffice && !isFile) ||
            e.filePath.startsWith(office->path() + QStringLiteral("/Backups/"))) {
            std::fprintf(stderr, "bad entry %s -> %s\n", qPrintable(e.filePath), qPrintable(e.archiveName));
            std::abort();
        }
    }
    return 0;
}
