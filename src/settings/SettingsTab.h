#pragma once

#include <QString>
#include <QWidget>

// One tab of the settings window. The window loads every tab when it opens and after a save,
// and saves them in tab order inside one transaction.
class SettingsTab : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual QString caption() const = 0;
    // Puts the entry fields back to their reset values (on opening, and when a row is deleted).
    virtual void resetEntries() {}
    // Fills the tab from the database.
    virtual void load() = 0;
    // Writes the tab's changes. Runs inside the window's transaction; false stops the save
    // and nothing is stored (the reason has been shown).
    virtual bool save() = 0;

signals:
    // Asks the window to reset the entry fields of every tab.
    void entriesResetRequested();
};
