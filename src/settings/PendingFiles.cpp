/*
 * Holds file changes of a save until they are put in place. write() stages new content as path +
 * ".zapis"; putIn() moves each old file to path + ".stary" and each staged file to its path.
 * keep() then deletes the set-aside files, while putBack() undoes every move and discard() deletes
 * what is still staged. Changes are applied in the order they were queued.
 */
#include "settings/PendingFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A rename that replaces the target, with the system's reason on failure.
bool moveOver(const QString &from, const QString &to, QString *reason)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *reason = QString::fromLocal8Bit(strerror(errno));
    return false;
}

} // namespace

bool PendingFiles::write(const QString &path, const QByteArray &data, QString *error)
{
    // A second write for the same path reuses this staged name and queues a second change.
    const QString staged = path + QStringLiteral(".zapis");
    QFile f(staged);
    // A failed open, a short write or a failed flush removes the partial staged file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() || !f.flush()) {
        *error = QStringLiteral("Nie można zapisać pliku %1.\r%2").arg(QDir::toNativeSeparators(path), f.errorString());
        f.close();
        QFile::remove(staged);
        return false;
    }
    changes_.append({path, staged});
    return true;
}

void PendingFiles::remove(const QString &path)
{
    changes_.append({path, QString()});
}

bool PendingFiles::putIn(QStringList *failures)
{
    for (Change &c : changes_) {
        QString reason;
        // isSymLink() also catches a broken link, which exists() reports as absent.
        c.hadOld = QFileInfo::exists(c.path) || QFileInfo(c.path).isSymLink();
        if (c.hadOld) {
            if (!moveOver(c.path, c.aside(), &reason)) {
                *failures << (c.staged.isEmpty() ? QStringLiteral("Nie można usunąć pliku %1: %2")
                                                 : QStringLiteral("Nie można zastąpić pliku %1: %2"))
                                 .arg(QDir::toNativeSeparators(c.path), reason);
                // Skips moving the new content in, but goes on, so every failure is listed.
                continue;
            }
            c.setAside = true;
        }
        // A removal is complete once the old file is set aside; keep() deletes it.
        if (c.staged.isEmpty())
            continue;
        if (!moveOver(c.staged, c.path, &reason)) {
            *failures << QStringLiteral("Nie można zapisać pliku %1: %2").arg(QDir::toNativeSeparators(c.path), reason);
            continue;
        }
        c.movedIn = true;
    }
    if (failures->isEmpty())
        return true;
    // All or nothing: any failure undoes the changes that did succeed.
    putBack();
    return false;
}

void PendingFiles::keep()
{
    for (const Change &c : std::as_const(changes_))
        if (c.setAside)
            QFile::remove(c.aside());
    changes_.clear();
}

void PendingFiles::putBack()
{
    QString reason;
    for (Change &c : changes_) {
        // The new content goes back beside the file, so discard() removes it.
        if (c.movedIn && !c.staged.isEmpty() && moveOver(c.path, c.staged, &reason))
            c.movedIn = false;
        // Failures here are not reported; reason is overwritten at each step.
        if (c.setAside && moveOver(c.aside(), c.path, &reason))
            c.setAside = false;
    }
    // discard() then deletes the staged files, including new content that was just moved back, and
    // forgets every change.
    discard();
}

void PendingFiles::discard()
{
    for (const Change &c : std::as_const(changes_))
        if (!c.staged.isEmpty())
            QFile::remove(c.staged);
    changes_.clear();
}
