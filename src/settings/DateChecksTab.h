#pragma once

#include "settings/SettingsTab.h"

#include <QList>
#include <functional>

struct AppContext;
class QCheckBox;

// "Opcje dodatkowe": which vehicle dates are checked at start-up, and restoring the data from a
// backup archive.
class DateChecksTab : public SettingsTab {
    Q_OBJECT
public:
    explicit DateChecksTab(AppContext &ctx, QWidget *parent = nullptr);

    QString caption() const override { return QStringLiteral("Opcje dodatkowe"); }
    void load() override;
    bool save() override;

    // Picks the archive to restore; empty for cancel. The file dialog by default.
    void setArchiveChooser(std::function<QString()> choose) { chooseArchive_ = std::move(choose); }

signals:
    // The database and files were replaced by those of an archive.
    void dataRestored();

private:
    void bPrzywrocClick();

    AppContext &ctx_;
    QList<QCheckBox *> checks_; // in the order of the setting names
    std::function<QString()> chooseArchive_;
};
