/*
 * Wraps libzip for the backup archives: writing a set of files, reading every entry to check it,
 * listing sizes, reading one entry's time and unpacking into a folder. Archive owns an open handle
 * and discards it on any early return, so a failed write is abandoned without zip_close. All entry
 * reading goes through readEntry, which streams an entry in fixed chunks to a caller's sink.
 */
#include "maintenance/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

namespace backup {

namespace {

QString zipError(zip_t *za)
{
    return QString::fromLocal8Bit(zip_strerror(za));
}

QString openError(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// Adapts libzip's C callback to the ProgressCallback whose address writeZip passes as user data;
// done is the fraction written, from 0 to 1.
void progressThunk(zip_t *, double done, void *ud)
{
    (*static_cast<const ProgressCallback *>(ud))(done);
}

struct Archive {
    zip_t *za = nullptr;
    ~Archive()
    {
        if (za)
            zip_discard(za);
    }
};

zip_t *openForReading(const QString &path, QString *error)
{
    int code = 0;
    // ZIP_CHECKCONS makes libzip check the archive's directory for consistency on opening; error
    // may be null when only success or failure matters.
    zip_t *za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za && error)
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), openError(code));
    return za;
}

// Reads one entry to its end (libzip checks the CRC there) and hands the data to sink.
bool readEntry(zip_t *za, zip_uint64_t index, const std::function<bool(const char *, qint64)> &sink, QString *error)
{
    zip_file_t *f = zip_fopen_index(za, index, 0);
    if (!f) {
        *error = zipError(za);
        return false;
    }
    // The buffer takes 64 KiB on the stack per call; the loop ends on a zero-length read, and only
    // reading to the end lets libzip verify the CRC.
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n < 0) {
            *error = QString::fromLocal8Bit(zip_file_strerror(f));
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // An empty sink just discards the data, which is how verifyZip reads an entry only to
        // check it.
        if (sink && !sink(buffer, n)) {
            ok = false;
            break;
        }
    }
    // Closed on every path, including a refused sink.
    zip_fclose(f);
    return ok;
}

} // namespace

bool writeZip(const QString &path, const QList<Entry> &entries, const ProgressCallback &progress, QString *error)
{
    int code = 0;
    Archive a;
    a.za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!a.za) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), openError(code));
        return false;
    }
    for (const Entry &e : entries) {
        // localPath, when given, is used as the file's path as it stands; otherwise filePath is
        // encoded for the file system.
        const QByteArray local = e.localPath.isEmpty() ? QFile::encodeName(e.filePath) : e.localPath;
        zip_source_t *src = zip_source_file(a.za, local.constData(), 0, -1);
        if (!src) {
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(e.filePath), zipError(a.za));
            return false;
        }
        // ZIP_FL_OVERWRITE makes a later entry with the same archive name replace the earlier one
        // instead of failing.
        const zip_int64_t index =
            zip_file_add(a.za, e.archiveName.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // A source that libzip did not accept still belongs to the caller and must be freed
            // here.
            zip_source_free(src);
            *error = QStringLiteral("%1: %2").arg(e.archiveName, zipError(a.za));
            return false;
        }
        // Deflate at zlib's usual level 6: libzip's own default is the slowest, level 9.
        zip_set_file_compression(a.za, zip_uint64_t(index), ZIP_CM_DEFLATE, 6);
    }
    // The callback fires at steps of about 1%; progress is a reference that stays alive until
    // zip_close returns.
    if (progress)
        zip_register_progress_callback_with_state(a.za, 0.01, progressThunk, nullptr,
                                                  const_cast<ProgressCallback *>(&progress));
    // Writing happens here, entry by entry, into a temporary file that libzip moves into place.
    if (zip_close(a.za) < 0) {
        *error = zipError(a.za);
        return false;
    }
    // zip_close has freed the handle, so the destructor must not discard it; on failure the handle
    // is still open and is discarded.
    a.za = nullptr;
    // libzip writes no file for an archive without entries; an empty archive is still an archive.
    if (entries.isEmpty() && !QFileInfo::exists(path)) {
        QFile f(path);
        static const char emptyZip[22] = {'P', 'K', 5, 6};
        if (!f.open(QIODevice::WriteOnly) || f.write(emptyZip, sizeof emptyZip) != sizeof emptyZip) {
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
            return false;
        }
    }
    return true;
}

bool verifyZip(const QString &path, QStringList *names, QString *error)
{
    QString ignored;
    // error is optional here; without it, failures go to a local that is thrown away.
    QString &err = error ? *error : ignored;
    Archive a;
    a.za = openForReading(path, &err);
    if (!a.za)
        return false;
    const zip_int64_t count = zip_get_num_entries(a.za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *name = zip_get_name(a.za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name) {
            err = zipError(a.za);
            return false;
        }
        if (!readEntry(a.za, zip_uint64_t(i), {}, &err)) {
            err = QString::fromUtf8(name) + QStringLiteral(": ") + err;
            return false;
        }
        // A name is added only after its entry was read without error, so on failure names holds
        // only the entries before it.
        if (names)
            names->append(QString::fromUtf8(name));
    }
    return true;
}

bool listZip(const QString &path, QList<EntryInfo> *entries, QString *error)
{
    Archive a;
    a.za = openForReading(path, error);
    if (!a.za)
        return false;
    const zip_int64_t count = zip_get_num_entries(a.za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(a.za, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            *error = zipError(a.za);
            return false;
        }
        EntryInfo e;
        e.name = QString::fromUtf8(st.name);
        // A size that libzip does not report is taken as 0.
        e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
        e.compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
        entries->append(e);
    }
    return true;
}

QDateTime entryTime(const QString &path, const QString &name)
{
    Archive a;
    a.za = openForReading(path, nullptr);
    // Any failure, from an unreadable archive to a missing name or no stored time, yields an
    // invalid QDateTime.
    if (!a.za)
        return {};
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(a.za, name.toUtf8().constData(), ZIP_FL_ENC_GUESS, &st) != 0 || !(st.valid & ZIP_STAT_MTIME))
        return {};
    return QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
}

bool extractZip(const QString &path, const QString &folder, QString *error)
{
    Archive a;
    a.za = openForReading(path, error);
    if (!a.za)
        return false;
    const zip_int64_t count = zip_get_num_entries(a.za, 0);
    QStringList names;
    // The first pass checks every name before any file is written, so one name that
    // isSafeArchiveName rejects leaves the target folder untouched.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(a.za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        QString name = raw ? QString::fromUtf8(raw) : QString();
        if (name.endsWith(QLatin1Char('/')))
            name.chop(1); // a folder entry
        if (!isSafeArchiveName(name)) {
            *error = QStringLiteral("Niedozwolona nazwa w archiwum: \"%1\"").arg(name);
            return false;
        }
        names.append(name);
    }
    const QDir target(folder);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(a.za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString out = target.filePath(names[int(i)]);
        // Decided on the raw name, because the copy kept in names has had its trailing slash
        // removed.
        if (QByteArray(raw).endsWith('/')) {
            QDir().mkpath(out);
            continue;
        }
        // Parent folders are created for entries that the archive lists without their folder
        // entries.
        QDir().mkpath(QFileInfo(out).path());
        QFile f(out);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(out), f.errorString());
            return false;
        }
        // Never more than the directory says the entry holds: the sizes were checked against the
        // disk before anything was unpacked.
        zip_stat_t st;
        zip_stat_init(&st);
        const bool sized = zip_stat_index(a.za, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
        // An entry whose size is not stated is allowed no data, so any byte it yields stops the
        // unpacking.
        const qint64 declared = sized ? qint64(st.size) : 0;
        qint64 written = 0;
        QString readError;
        const bool ok = readEntry(
            a.za, zip_uint64_t(i),
            [&](const char *data, qint64 n) {
                written += n;
                if (written > declared) {
                    readError = QStringLiteral("więcej danych, niż podaje archiwum");
                    return false;
                }
                return f.write(data, n) == n;
            },
            &readError);
        // The message prefers the read error and falls back to the file's own error when writing
        // or flushing failed.
        if (!ok || !f.flush()) {
            *error = QStringLiteral("%1: %2").arg(names[int(i)], readError.isEmpty() ? f.errorString() : readError);
            return false;
        }
    }
    return true;
}

} // namespace backup
