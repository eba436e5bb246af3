#pragma once

struct AppContext;

namespace report {
class Report;
}

// The preview, then "Czy rozpocząć drukowanie?"; on Yes the report is printed in its copies.
// True when it went to the printer. Every printout of the program ends here.
bool previewAndPrint(AppContext &ctx, report::Report &report);
