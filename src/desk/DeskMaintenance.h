#pragma once

struct AppContext;
class TfMain;
class TfOpcje;

// Wires the maintenance pieces to the main window: the backup when the program closes, the
// manual behind "&Pomoc" and F1, and reloading the desk after the data was restored.
void installMaintenance(TfMain &main, TfOpcje &settings, AppContext &ctx);
