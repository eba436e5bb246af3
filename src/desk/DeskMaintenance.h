#pragma once

struct AppContext;
class TfMain;
class TfOpcje;
class QWidget;

// Wires the maintenance pieces to the main window: the backup when the program closes, the
// manual behind "&Pomoc" and F1, and reloading the desk after the data was restored; the variables
// window, when there is one, goes beside the settings.
void installMaintenance(TfMain &main, TfOpcje &settings, AppContext &ctx, QWidget *variables = nullptr);

// The two halves of it, for a settings window made only when it is first opened: the backup on
// closing, wired at start,
void installShutdown(TfMain &main, AppContext &ctx);
// and the settings window's restore and variables, wired when the window is made.
void installSettingsActions(TfMain &main, TfOpcje &settings, AppContext &ctx, QWidget *variables);
