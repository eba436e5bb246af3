#pragma once

class QApplication;

// Before the application object exists: Qt's own file chooser writes its dates in the system
// locale's format, so the program's system date format is the Polish one.
void prepareDesktopEnvironment();

// Once the application object exists: Polish number and date formats, Qt's own dialogs (file
// choosers, print and page set-up) in Polish, and Enter pressing the focused button.
// Returns whether Qt's Polish translations were found.
bool setUpDesktop(QApplication &app);
