#pragma once

#include "data/Money.h"
#include "platform/report/Report.h"
#include "reports/DateChecks.h"

#include <QDate>
#include <QString>

// The printed forms of the reports menu: A4 portrait, 10 mm margins, Arial, the office
// letterhead at the top of every page and the footer line at the bottom. Each is filled by its
// constructor; the letterhead is loaded by the caller.

class TfDrukRapOkresowy : public report::Report {
public:
    TfDrukRapOkresowy(report::Rows lines, const QDate &from, const QDate &to, Money takings, const QDate &today);
};

class TfDrukWypozyczenia : public report::Report {
public:
    // The vehicles out, or only the overdue ones.
    TfDrukWypozyczenia(report::Rows lines, bool overdueOnly, const QDate &today);
};

class TfDrukCennik : public report::Report {
public:
    // Without a fees text the fees band is left out.
    TfDrukCennik(report::Rows rates, const QString &feesText, const QDate &today);
};

class TfDrukZysk : public report::Report {
public:
    TfDrukZysk(report::Rows lines, bool isCar, const QDate &from, const QDate &to, Money total, const QDate &today);
};

class TfDrukDaty : public report::Report {
public:
    TfDrukDaty(report::Rows lines, bool isCar, WatchedDate leading, const QDate &today);
};
