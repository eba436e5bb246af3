#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

#include "settings/PendingFiles.h"

struct AppContext;
class QPushButton;
class TabRows;
class RateFeeEditor;
class SettingsTab;

// "Ustawienia programu": created once at start (before the database is open: nothing is
// read until it opens), hidden between uses and opened modally.
// Every opening reloads the tabs from the database; only "Zapisz" writes, all of it in one
// transaction, and "Anuluj" leaves the database as it was.
class TfOpcje : public QDialog {
    Q_OBJECT
public:
    explicit TfOpcje(AppContext &ctx, QWidget *parent = nullptr);
    ~TfOpcje() override;

    // Reloads every tab, shows the first one and runs the window modally.
    int openModal();

    // Appends a tab; tabs are loaded and saved in the order they were added.
    void addSettingsTab(SettingsTab *tab);

    // The window "Lista zmiennych" shows. While this window is open the list belongs to it,
    // beside it, so that the modal settings leave it usable; afterwards it returns to its owner.
    void setVariablesWindow(QWidget *variables);
    // What "Przywróć dane z kopii bezpieczeństwa..." does; true when the data was replaced.
    void setRestoreAction(std::function<bool(QWidget *)> restore);
    void setImportAction(std::function<bool(QWidget *)> import);

signals:
    // The office's data was restored from a backup; the window has closed without saving.
    void dataRestored();

private:
    void reload(bool resetEntries);
    // Saves every tab; false (and nothing stored) when any part failed.
    bool saveAll();
    void bZapiszClick();
    void showVariables();

    AppContext &ctx_;
    std::unique_ptr<RateFeeEditor> priceList_;
    PendingFiles files_;
    TabRows *tabs_;
    QList<SettingsTab *> settingsTabs_;
    QPushButton *bZapisz_;
    QPushButton *bAnuluj_;
    QPointer<QWidget> variables_;
    QPointer<QWidget> variablesOwner_;
};
