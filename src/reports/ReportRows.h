#pragma once

#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <QVariant>

class Database;
class Money;

// How the reports read and show their rows.
namespace reportrows {

// The rows of a statement, keyed by the names the statement gives its columns.
report::Rows read(Database &db, const QString &sql, const QVariantList &values = {});
// A stored date (ISO) as "dd.mm.yyyy"; empty for none.
QString date(const QVariant &stored);
// Stored grosze as "#,##0.00" the Polish way.
QString money(const QVariant &stored);
// The sum of a money column over the rows.
Money sum(const report::Rows &rows, const QString &column);

} // namespace reportrows
