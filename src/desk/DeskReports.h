#pragma once

struct AppContext;
class TfMain;

// Wires the reports menu, the archives of the menu and the client panel's "Archiwum" to their
// windows, and enables them.
void connectReports(TfMain &main, AppContext &ctx);
