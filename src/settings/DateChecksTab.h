#pragma once

#include "settings/SettingsTab.h"

#include <QList>
#include <functional>

struct AppContext;
class QCheckBox;
class QSpinBox;

// "Opcje dodatkowe": which vehicle dates are checked at start-up, how long the backup archives
// are kept, and restoring the data from a backup archive.
class DateChecksTab : public SettingsTab {
    Q_OBJECT
public:
    explicit DateChecksTab(AppContext &ctx, QWidget *parent = nullptr);

    QString caption() const override { return QStringLiteral("Opcje dodatkowe"); }
    void load() override;
    bool save() override;

    // What "Przywróć dane z kopii bezpieczeństwa..." does; true when the data was replaced.
    void setRestoreAction(std::function<bool(QWidget *)> restore) { restore_ = std::move(restore); }

signals:
    // The database and files were replaced by those of an archive.
    void dataRestored();

private:
    void bPrzywrocClick();

    AppContext &ctx_;
    QList<QCheckBox *> checks_; // in the order of the setting names
    QSpinBox *seKopieDni_ = nullptr;
    QSpinBox *seKopieMiesiace_ = nullptr;
    std::function<bool(QWidget *)> restore_;
};
