#include "data/Statistics.h"

#include "data/Database.h"

#include <QLatin1String>
#include <QString>
#include <QVariant>
#include <algorithm>

namespace statistics {

bool refresh(Database &db)
{
    return db.ExecuteSql(db.dialect().statisticsStatement(db.inTransaction()));
}

bool refreshIfStale(Database &db)
{
    const QString counted = db.dialect().countedRowsQuery();
    // A database server keeps its own statistics.
    if (counted.isEmpty())
        return true;
    // Gathering writes to the file, so it is done only when the rentals or the clients have at
    // least doubled since they were counted (or have never been), not at every start.
    const bool kept = db.readValue(db.dialect().statisticsKeptQuery()).isValid();
    const struct {
        const char *index, *rows;
    } watched[] = {{"wypozycz_id", "SELECT MAX(w_id) FROM wypozycz"}, {"klient_id", "SELECT MAX(k_id) FROM klient"}};
    for (const auto &w : watched) {
        const qint64 now = db.readValue(QLatin1String(w.rows)).toLongLong();
        const qint64 then = kept ? db.readValue(counted, {QLatin1String(w.index)}).toLongLong() : 0;
        if (now >= 2 * std::max<qint64>(then, 50))
            return refresh(db);
    }
    return true;
}

} // namespace statistics
