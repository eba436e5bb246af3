/*
 * Copies a database file through the embedded engine's online backup, so the copy is one
 * consistent state even while another connection writes the source. The source opens read-only,
 * the target is created if absent, and each failure closes both handles.
 */
#include "data/FileSnapshot.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

bool snapshotDatabaseFile(const QString &source, const QString &target, QString *error)
{
    sqlite3 *src = nullptr;
    sqlite3 *dst = nullptr;
    // sqlite3_close accepts a null handle, so this serves before either open has succeeded; a null
    // handle here means none could be allocated.
    auto fail = [&](sqlite3 *db) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(source),
                                              QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(src);
        sqlite3_close(dst);
        return false;
    };
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return fail(src);
    if (sqlite3_open_v2(QFile::encodeName(target).constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        return fail(dst);
    sqlite3_backup *b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b)
        return fail(dst);
    int rc = SQLITE_OK;
    // The program's own connection may hold a lock for a moment; wait for it, but not forever.
    for (int busy = 0; busy < 200;) {
        rc = sqlite3_backup_step(b, 1024);
        if (rc == SQLITE_DONE)
            break;
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            ++busy;
            sqlite3_sleep(25);
            continue;
        }
        if (rc != SQLITE_OK)
            break;
    }
    sqlite3_backup_finish(b);
    // A loop that ran out of tries leaves rc busy rather than done, so it is reported here too.
    if (rc != SQLITE_DONE || sqlite3_errcode(dst) != SQLITE_OK)
        return fail(dst);
    sqlite3_close(src);
    if (sqlite3_close(dst) != SQLITE_OK) {
        *error = QDir::toNativeSeparators(target);
        return false;
    }
    return true;
}
