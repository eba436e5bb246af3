#pragma once

#include <QString>
#include <QStringList>

// Turns an office database into the nine table files of the old desktop database, written with
// pxlib's own writer, for the import's tests and benchmark: the same columns, text in code page
// 852 or 1250 (converted here; a character the code page lacks is refused), memos in .mb files,
// and on request the oddities an old office's files hold.
namespace paradoxwriter {

struct Options {
    int codePage = 852;
    // Some columns in the other types an old table may have used (autoincrement, short integer,
    // BCD, timestamp, formatted memo), so every type is read back.
    bool variedTypes = true;
    int twoDigitYearRentals = 0;  // returned rentals whose dates are written a century early
    bool vehicleOutTwice = false; // one more open rental of a vehicle that is already out
    int cancelledRentalFees = 0;  // fee rows of rentals that are no longer there
    QStringList leftOut;          // "table.column" not written
    QStringList extra;            // "table.column" written besides, as text
};

// Writes FOLDER/klient.db ... LICZNIK.db (and .mb files) from the office in databaseFile.
bool writeTables(const QString &databaseFile, const QString &folder, const Options &options, QString *error);

} // namespace paradoxwriter
