#pragma once

#include "settings/SettingsTab.h"

#include <QByteArray>
#include <functional>

struct AppContext;
class FormatControls;
class PendingFiles;
class QLineEdit;
class QTextEdit;

// "Papier firmowy": the letterhead text printed at the top of every document, and the logo.
class LetterheadTab : public SettingsTab {
    Q_OBJECT
public:
    LetterheadTab(AppContext &ctx, PendingFiles &files, QWidget *parent = nullptr);

    QString caption() const override { return QStringLiteral("Papier firmowy"); }
    void load() override;
    bool save() override;

    // Picks a picture file; empty for cancel. The file dialog by default.
    void setLogoChooser(std::function<QString()> choose) { chooseLogo_ = std::move(choose); }

    QString letterheadPath() const;

private:
    void bLogoClick();
    void bPodgladPFClick();
    void bDrukPFClick();

    AppContext &ctx_;
    PendingFiles &files_;
    QTextEdit *reNaglowek_;
    FormatControls *format_;
    QLineEdit *eLogo_;
    std::function<QString()> chooseLogo_;
    QByteArray loaded_; // the editor's content as loaded, as it would be written
};
