#include "settings/PendingFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

bool PendingFiles::write(const QString &path, const QByteArray &data, QString *error)
{
    const QString staged = path + QStringLiteral(".zapis");
    QFile f(staged);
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

bool PendingFiles::commit(QString *error)
{
    bool ok = true;
    for (const Change &c : std::as_const(changes_)) {
        if (c.staged.isEmpty()) {
            if (QFileInfo::exists(c.path) && !QFile::remove(c.path)) {
                *error = QStringLiteral("Nie można usunąć pliku %1.").arg(QDir::toNativeSeparators(c.path));
                ok = false;
            }
        } else if (std::rename(QFile::encodeName(c.staged).constData(), QFile::encodeName(c.path).constData()) != 0) {
            *error = QStringLiteral("Nie można zapisać pliku %1.\r%2")
                         .arg(QDir::toNativeSeparators(c.path), QString::fromLocal8Bit(strerror(errno)));
            ok = false;
        }
    }
    discard();
    return ok;
}

void PendingFiles::discard()
{
    for (const Change &c : std::as_const(changes_))
        if (!c.staged.isEmpty())
            QFile::remove(c.staged);
    changes_.clear();
}
