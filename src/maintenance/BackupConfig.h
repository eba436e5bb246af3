#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The backup configuration file: what to pack, one line at a time.
namespace backup {

enum class LineKind {
    Comment,     // "REM ..." in any letter case
    EveryYear,   // "[YYYY]rest": folders 1999..2030 that exist
    CurrentYear, // "[XXXX]rest": the current year's folder when it exists
    Numbered,    // "[0000]rest": Config/00000001 .. Config/00000999 that exist
    Subfolders,  // "P/*/...": files directly inside every subfolder of P
    Plain,       // a file name, a mask or a path
};

struct ConfigLine {
    LineKind kind = LineKind::Plain;
    QString text; // the line with "\" written as "/"; for the bracket kinds the rest after the bracket
};

// Splits the file into lines (LF, CRLF or CR; the text is UTF-8, or code page 1250 when it is not
// valid UTF-8) and classifies each. Lines are not trimmed. An empty file has no lines.
QList<ConfigLine> parseConfig(const QByteArray &data);
ConfigLine classifyLine(const QString &line);

// One file to pack: where it lies and the name it gets inside the archive.
struct Entry {
    QString filePath;          // absolute
    QString archiveName;       // relative, "/"-separated, never empty, never with ".." or a leading "/"
    QByteArray localPath = {}; // the name as the system spells it, when the text cannot (bytes that are no UTF-8)
};

// A file packed under another name than its own, which an archive cannot hold as it is.
struct RenamedEntry {
    QString filePath; // as far as it can be shown
    QString archiveName;
};

// Turns the lines into files. Relative entries are resolved against baseFolder; names inside the
// archive are relative to sourceFolder (a file outside it keeps its name alone). Hidden files are
// taken; folders are not entries of their own. Each file is taken once.
class EntryCollector {
public:
    EntryCollector(QString sourceFolder, QString baseFolder, int currentYear);

    // Files below this folder are never taken (the archives themselves).
    void excludeFolder(const QString &folder);
    void addLine(const ConfigLine &line);
    const QList<Entry> &entries() const { return entries_; }
    // The files whose names hold characters an archive name may not (":", "\\", bytes that are
    // no UTF-8), packed under a safe name; or two files that would share a name.
    const QList<RenamedEntry> &renamed() const { return renamed_; }

private:
    void addPattern(const QString &pattern, bool keepFolders);
    // The files of a folder (a mask or all), those whose names are no UTF-8 included.
    void addFilesOf(const QString &folder, const QString &mask, bool keepFolders);
    void addFile(const QString &absolutePath, bool keepFolders, const QByteArray &localPath = {});
    QString uniqueName(const QString &name) const;
    const QStringList &yearFolders();     // "1999" .. "2030" that exist in the base folder
    const QStringList &numberedFolders(); // "Config/00000001" .. that exist

    QString source_;
    QString base_;
    int year_;
    QList<Entry> entries_;
    QList<RenamedEntry> renamed_;
    QSet<QString> seen_;
    QSet<QString> names_;
    QSet<QString> linesDone_;
    std::optional<QStringList> years_;
    std::optional<QStringList> numbered_;
    QStringList excluded_;
};

// Is this a safe name to extract below a folder: relative, no "..", no empty parts.
bool isSafeArchiveName(const QString &name);

} // namespace backup
