/*
 * Wraps the in-memory read and write with file access. readFile loads every byte before parsing
 * and puts the path in front of any parse error. writeFile goes through QSaveFile, so a failed
 * open, write or commit leaves the target file as it was and gives one message.
 */
#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QSaveFile>

namespace rtf {

bool readFile(const QString &path, QTextDocument &doc, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Nie można otworzyć pliku %1.").arg(path);
        return false;
    }
    const QByteArray data = f.readAll();
    if (!read(data, doc, error)) {
        if (error)
            *error = QStringLiteral("%1\n%2").arg(path, *error);
        return false;
    }
    return true;
}

bool writeFile(const QString &path, const QTextDocument &doc, QString *error)
{
    // The old file stays whole until the new one is completely written.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(write(doc)) < 0 || !f.commit()) {
        if (error)
            *error = QStringLiteral("Nie można zapisać pliku %1.").arg(path);
        return false;
    }
    return true;
}

} // namespace rtf
