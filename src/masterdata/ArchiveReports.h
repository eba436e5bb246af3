#pragma once

#include "data/Money.h"
#include "masterdata/ArchiveStore.h"
#include "platform/report/Report.h"

#include <QDate>

// The printed archives: A4 portrait, 10 mm margins, Arial, the office letterhead on every page.
// The letterhead is loaded by the caller.
class TfDrukArchiwumKlient : public report::Report {
public:
    TfDrukArchiwumKlient(report::Rows rows, const ArchiveHeader &client, const QDate &today);
};

class TfDrukArchiwumAP : public report::Report {
public:
    TfDrukArchiwumAP(report::Rows rows, bool isCar, const ArchiveHeader &vehicle, Money takings, const QDate &today);
};
