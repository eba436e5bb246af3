/*
 * Maps each watched date to its setting name, column suffix, report header and question words
 * through one fixed table indexed by the enum value. It builds from that table the SQL for the due
 * check and for the date report. Table and column names are spliced in with arg and come only from
 * the table and fixed literals, while the day is bound as a parameter.
 */
#include "reports/DateChecks.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "reports/ReportRows.h"

namespace {

struct DateInfo {
    const char *setting;
    const char *suffix; // the column after "a_" or "p_"
    const char *header;
    const char *subject; // the words of the question
};

// Rows stand in enum order, so the value minus one is the index: OC, value 2, reads the second
// row. Expects a value from 1 to 5.
const DateInfo &info(WatchedDate date)
{
    static const DateInfo infos[] = {
        {"DATA_AC", "ac", "AC", "ważność AC"},
        {"DATA_OC", "oc", "OC", "ważność OC"},
        {"DATA_BTP", "btp", "BTP", "ważność BTP"},
        {"DATA_ZK", "zk", "Zielona Karta", "ważność Zielonej Karty"},
        {"DATA_INNE", "data", "Inne", "dodatkowy termin"},
    };
    return infos[int(date) - 1];
}

// The report field of a date is its enum value plus two: AC (1) is P3 and Inne (5) is P7. This
// leaves P1 for the vehicle and matches the aliases written in lines.
QString field(WatchedDate date)
{
    return QStringLiteral("P%1").arg(int(date) + 2);
}

} // namespace

const QList<WatchedDate> &DateChecks::all()
{
    static const QList<WatchedDate> dates = {WatchedDate::AC, WatchedDate::OC, WatchedDate::BTP, WatchedDate::ZK,
                                             WatchedDate::Inne};
    return dates;
}

QString DateChecks::settingName(WatchedDate date)
{
    return QString::fromLatin1(info(date).setting);
}

QString DateChecks::column(bool isCar, WatchedDate date)
{
    return (isCar ? QStringLiteral("a_") : QStringLiteral("p_")) + QString::fromLatin1(info(date).suffix);
}

QString DateChecks::header(WatchedDate date)
{
    return QString::fromUtf8(info(date).header);
}

QString DateChecks::question(bool isCar, WatchedDate date)
{
    return QStringLiteral("Sprawdź %1 %2.\rCzy wygenerować raport?")
        .arg(QString::fromUtf8(info(date).subject), isCar ? QStringLiteral("samochodów") : QStringLiteral("przyczep"));
}

QList<QPair<QString, QString>> DateChecks::dateColumns(WatchedDate leading)
{
    // The leading date goes first, then the other four in their fixed order; for OC that gives P4,
    // P3, P5, P6, P7.
    QList<QPair<QString, QString>> columns{{header(leading), field(leading)}};
    for (WatchedDate d : all())
        if (d != leading)
            columns.append({header(d), field(d)});
    return columns;
}

bool DateChecks::anyDue(bool isCar, WatchedDate date, const QDate &today) const
{
    // Column names come from the fixed table above, never from input.
    const QString table = isCar ? QStringLiteral("auto") : QStringLiteral("przyczep");
    const QString current = isCar ? QStringLiteral("a_aktualny") : QStringLiteral("p_aktualny");
    const QString col = column(isCar, date);
    // LIMIT 1 stops at the first match. The bound day is tomorrow, so a date of today or tomorrow
    // counts, and a NULL or empty date is left out. An invalid QVariant means no row was found.
    const QVariant found = db_.readValue(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = 1 AND %3 IS NOT NULL AND %3 <> '' AND %3 <= ? LIMIT 1")
            .arg(table, current, col),
        {fmt::sqlDate(today.addDays(1))});
    return found.isValid();
}

report::Rows DateChecks::lines(bool isCar, WatchedDate leading, bool onlySet) const
{
    const QString p = isCar ? QStringLiteral("a_") : QStringLiteral("p_");
    const QString name = isCar ? QStringLiteral("a_marka") : QStringLiteral("p_model");
    const QString lead = column(isCar, leading);
    QString sql = QStringLiteral("SELECT COALESCE(%1, '') || ', nr rejestr.: ' || COALESCE(%2nr_rej, '') AS P1, "
                                 "%2ac AS P3, %2oc AS P4, %2btp AS P5, %2zk AS P6, %2data AS P7 FROM %3 "
                                 "WHERE %2aktualny = 1")
                      .arg(name, p, isCar ? QStringLiteral("auto") : QStringLiteral("przyczep"));
    // Both branches end on the id, so vehicles with equal dates keep one order. In the second
    // branch the CASE sorts empty leading dates after all set ones.
    if (onlySet)
        sql += QStringLiteral(" AND %1 IS NOT NULL AND %1 <> '' ORDER BY %1, %2id").arg(lead, p);
    else
        sql += QStringLiteral(" ORDER BY CASE WHEN %1 IS NULL OR %1 = '' THEN 1 ELSE 0 END, %1, %2id").arg(lead, p);
    return reportrows::read(db_, sql, {});
}
