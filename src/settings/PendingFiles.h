#pragma once

#include <QList>
#include <QString>

// Files a save replaces, held back until everything else of the save has succeeded. Each new
// content is written beside its file first, so a file that cannot be written is known before
// anything is changed; commit() then puts them all in place.
class PendingFiles {
public:
    ~PendingFiles() { discard(); }

    // Writes the content beside path; false with *error naming the file.
    bool write(const QString &path, const QByteArray &data, QString *error);
    // The file is deleted at commit.
    void remove(const QString &path);

    bool commit(QString *error);
    void discard();

private:
    struct Change {
        QString path;
        QString staged; // empty for a removal
    };
    QList<Change> changes_;
};
