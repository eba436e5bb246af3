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

    // What "Przywróć dane z kopii bezpieczeństwa..." does; true when the data was replaced.
    void setRestoreAction(std::function<bool(QWidget *)> restore) { restore_ = std::move(restore); }

signals:
    // The database and files were replaced by those of an archive.
    void dataRestored();

private:
    void bPrzywrocClick();

    AppContext &ctx_;
    QList<QCheckBox *> checks_; // in the order of the setting names
    std::function<bool(QWidget *)> restore_;
};
