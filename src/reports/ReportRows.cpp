/*
 * Helpers that run a statement into report rows, turn stored dates and money into their display
 * text, and total a money column over the rows.
 */
#include "reports/ReportRows.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "data/Money.h"

#include <QSqlQuery>

namespace reportrows {

report::Rows read(Database &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = db.OpenQuery(sql, values);
    return report::readRows(q);
}

QString date(const QVariant &stored)
{
    return fmt::date(fmt::fromSqlDate(stored));
}

QString money(const QVariant &stored)
{
    return Money::fromSql(stored).toGroupedString();
}

Money sum(const report::Rows &rows, const QString &column)
{
    // With no rows the total stays at a default-built Money.
    Money total;
    for (const report::Row &row : rows)
        total += Money::fromSql(report::fieldValue(row, column));
    return total;
}

} // namespace reportrows
