#pragma once

#include "platform/report/Report.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Database;

// The five dates every car and trailer carries, in their fixed order; the number is the kind of
// the date report that they lead.
enum class WatchedDate { AC = 1, OC = 2, BTP = 3, ZK = 4, Inne = 5 };

// The important dates: which current vehicles have a date due, and the lines of the report.
class DateChecks {
public:
    explicit DateChecks(Database &db) : db_(db) {}

    static const QList<WatchedDate> &all();
    // The setting that switches the start-up check on or off ("DATA_AC" ...).
    static QString settingName(WatchedDate date);
    static QString column(bool isCar, WatchedDate date); // a_ac ... p_data
    static QString header(WatchedDate date);             // "AC" ... "Inne"
    // The start-up question for the vehicle kind.
    static QString question(bool isCar, WatchedDate date);
    // The report's five date columns for a leading date: header and field (P3 ... P7).
    static QList<QPair<QString, QString>> dateColumns(WatchedDate leading);

    // Whether any current vehicle of the kind has this date set and falling by tomorrow.
    bool anyDue(bool isCar, WatchedDate date, const QDate &today) const;

    // Lines of the report: P1 (make or model, ", nr rejestr.: " and the registration number) and
    // the dates P3 (AC), P4 (OC), P5 (BTP), P6 (green card), P7 (other) as stored. Only current
    // vehicles. With onlySet, only those whose leading date is set, soonest first; otherwise all,
    // by the leading date with the vehicles that have none last.
    report::Rows lines(bool isCar, WatchedDate leading, bool onlySet) const;

private:
    Database &db_;
};
