#pragma once

#include "data/Engine.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class Database;

// Moving an office in from the nine table files of the old desktop database: every table read
// through pxlib, converted to our columns and written in one transaction into an office database
// that holds no office yet, checked against what was read before it is committed. What breaks the
// rules our database keeps is imported as it is and named in the report; nothing is changed
// silently.
namespace paradoximport {

// How a column of ours is read from whatever type the old table gave it.
enum class Kind { Id, Integer, Money, Real, Logical, Date, Time, Text, Memo };

struct ColumnSpec {
    const char *name;
    Kind kind;
    int width; // of a text column in the old tables
};

struct TableSpec {
    const char *table;    // ours
    const char *file;     // the old file's name (found in any letter case)
    const char *idColumn; // or null
    const char *counter;  // its id counter in LICZNIK, or null
    QVector<ColumnSpec> columns;
};

// The nine tables in the order they are imported, with the columns read from the old files.
const QVector<TableSpec> &tables();

// The files of the folder beside the tables: the templates, the letterhead, the backup list.
QStringList documentFiles();

struct Options {
    QString folder;         // the old tables
    int codePage = 0;       // 852 or 1250 in place of the tables' own; 0 to take the headers'
    bool dryRun = false;    // read, check and report; write nothing
    QString databaseFolder; // of the program that imports: documents, logo and the report go there
    QString programFolder;  // drivanatodo.cfg goes there when it has none
};

struct Outcome {
    bool ok = false;
    QString report;     // the report, or why nothing was written
    QString reportFile; // where the report was kept (empty for a dry run or a failure)
};

// Called now and then with the rows read so far and the rows of all tables.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Whether the database holds an office: any client, vehicle, rental or reservation.
bool holdsOffice(Database &db);

// What the folder holds, line by line, for the window: tables and their rows, the documents.
QStringList describeFolder(const QString &folder, int codePage = 0);

// Imports into an open database. On a server the tables are locked against other desks for the
// whole import.
Outcome importInto(Database &target, const Options &options, const Progress &progress = {});

// The same into a database given by its address; a file that does not exist yet is made.
Outcome importTo(const DatabaseAddress &target, const Options &options, const Progress &progress = {});

} // namespace paradoximport
