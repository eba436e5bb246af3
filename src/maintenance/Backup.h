#pragma once

#include "maintenance/BackupConfig.h"

#include <QDate>
#include <QString>
#include <functional>

class Clock;
class Messages;

namespace backup {

// What the operator sees while an archive is made: a text and a bar.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void begin(const QString &text, qint64 maximum) = 0;
    virtual void setValue(qint64 value) = 0;
    virtual void end() = 0;
};

// Options of the backup routine. The shutdown uses the defaults.
struct Options {
    bool deleteIntermediate = true; // delete the intermediate archive after the copy
    bool reportSuccess = false;     // "Tworzenie kopii bezpieczeństwa zakończone powodzeniem!"
    bool reportDuration = false;    // adds the time taken to the success message
    bool askLocation = false;       // let the operator choose where the archive goes
    bool prefixEntries = true;      // entries are relative to the source folder (else to the current folder)
};

// Name of the day's archive: "DRIVANA_YYYYMMDD.zip".
QString dailyArchiveName(const QDate &day);

// Packs what the configuration names into a ZIP archive. A database file is never copied as it
// lies: a snapshot is taken through SQLite's backup, so the archive always opens. The archive is
// made and checked beside its destination, and only a verified one replaces an earlier archive
// of the same name.
class Routine {
public:
    Routine(Messages &messages, const Clock &clock);

    void setProgress(Progress *progress) { progress_ = progress; }
    // Asks for the archive path (folder to start in, proposed path); empty for cancel.
    void setLocationChooser(std::function<QString(const QString &, const QString &)> choose)
    {
        chooseLocation_ = std::move(choose);
    }

    // An office whose tables are on a server: the archive's database is a snapshot of them, made
    // into the file given (a file of the embedded engine), instead of a file of the folder.
    void setDatabaseSnapshot(std::function<bool(const QString &file, QString *error)> snapshot)
    {
        snapshot_ = std::move(snapshot);
    }

    // A step after the archive is stored (the old archives let go), and the line it adds to the
    // closing message; worthSaying shows the message for that line alone.
    struct AfterStore {
        QString text;
        bool worthSaying = false;
    };
    void setAfterStore(std::function<AfterStore()> step) { afterStore_ = std::move(step); }

    // The backup with its messages; true when the archive was made and stored. Files packed under
    // another name, or nothing packed at all, are said in a closing message.
    bool run(const QString &sourceFolder, const QString &configFile, const QString &archivePath,
             const Options &options = {});

    // Makes a verified archive from configuration lines, without any message.
    bool makeArchive(const QString &sourceFolder, const QList<ConfigLine> &lines, const QString &archivePath,
                     const Options &options, QString *error);

    static QString missingConfigText(const QString &configFile);
    static QString failureText();
    static QString nothingPackedText(const QString &configFile);
    // "Tych plików ... zapisano pod nazwami:" and one line per file.
    static QString renamedText(const QString &sourceFolder, const QList<RenamedEntry> &renamed);

    // What the last archive holds: the files packed and those packed under another name.
    int packedCount() const { return packed_; }
    const QList<RenamedEntry> &renamed() const { return renamed_; }

private:
    bool pack(const QString &sourceFolder, const QList<ConfigLine> &lines, const QString &intermediate,
              const QString &archiveFolder, const QString &workFolder, const Options &options, QString *error);
    bool store(const QString &intermediate, const QString &archivePath, QString *error);
    void processEvents();

    Messages &messages_;
    const Clock &clock_;
    Progress *progress_ = nullptr;
    std::function<QString(const QString &, const QString &)> chooseLocation_;
    std::function<bool(const QString &, QString *)> snapshot_;
    std::function<AfterStore()> afterStore_;
    int packed_ = 0;
    QList<RenamedEntry> renamed_;
};

// Does the file start like an SQLite database?
bool isSqliteFile(const QString &path);

} // namespace backup
