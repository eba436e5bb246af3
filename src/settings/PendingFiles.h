#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Files a save replaces, held back until everything else of the save has been written. Each new
// content is written beside its file first, so a file that cannot be written is known before
// anything is changed. Inside the save's transaction putIn() sets the old files aside and moves
// the new ones in; after the commit keep() drops the old files, and after a failure putBack()
// returns every file to what it was.
class PendingFiles {
public:
    ~PendingFiles() { discard(); }

    // Writes the content beside path; false with *error naming the file.
    bool write(const QString &path, const QByteArray &data, QString *error);
    // The file is deleted with the others.
    void remove(const QString &path);

    // Moves every change into place. When any file fails, each failed file is named in
    // *failures (one line each), everything is put back and the result is false.
    bool putIn(QStringList *failures);
    // The save was stored: the old files go.
    void keep();
    // The save was not stored: the old files come back.
    void putBack();
    // Forgets the changes and removes what was written beside the files.
    void discard();

private:
    struct Change {
        QString path;
        QString staged; // empty for a removal
        bool hadOld = false;
        bool setAside = false; // the old file is at aside()
        bool movedIn = false;  // the new content is at path
        QString aside() const { return path + QStringLiteral(".stary"); }
    };
    QList<Change> changes_;
};
