#pragma once

#include "data/Settings.h"
#include "settings/SettingsTab.h"

#include <QByteArray>
#include <functional>

struct AppContext;
class FormatControls;
class PendingFiles;
class QLineEdit;
class QPushButton;
class QTextEdit;

// One of the four document tabs: the template text of a document kind with its formatting and
// number of copies.
class DocumentTab : public SettingsTab {
    Q_OBJECT
public:
    DocumentTab(AppContext &ctx, PendingFiles &files, DocumentKind kind, QWidget *parent = nullptr);

    QString caption() const override;
    void load() override { LoadDocumentFormat(); }
    bool save() override { return SaveDocumentFormat(); }

    void LoadDocumentFormat();
    bool SaveDocumentFormat();

    // Opens the list of template variables ("Lista zmiennych").
    void setVariablesOpener(std::function<void()> open) { openVariables_ = std::move(open); }

    QString templatePath() const;

private:
    void eIleEgzExit();
    void bPodgladClick();

    AppContext &ctx_;
    PendingFiles &files_;
    DocumentKind kind_;
    QTextEdit *editor_;
    FormatControls *format_;
    QLineEdit *eIleEgz_;
    std::function<void()> openVariables_;
    QByteArray loaded_; // the editor's content as loaded, as it would be written
};
