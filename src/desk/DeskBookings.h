#pragma once

struct AppContext;
class TfMain;

// Wires the arrears windows and the reservation calendar to the main window's menus and
// enables their entries.
void connectArrearsAndReservations(TfMain &main, AppContext &ctx);
