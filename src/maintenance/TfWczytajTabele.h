#pragma once

#include <QDialog>
#include <functional>

struct AppContext;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Wczytaj dane z tabel Paradox...": the folder of the old tables, what it holds and what a trial
// read found, then the import with its progress and its report.
class TfWczytajTabele : public QDialog {
    Q_OBJECT
public:
    // chooseFolder asks for the folder (the folder dialog unless given).
    TfWczytajTabele(AppContext &ctx, QWidget *parent = nullptr, std::function<QString()> chooseFolder = {});

    // Shows what the folder holds and the trial read's findings; "Wczytaj" is offered when it passed.
    void setFolder(const QString &folder);
    // True once the office's data was imported.
    bool imported() const { return imported_; }

private:
    void bWybierzClick();
    void bWczytajClick();

    AppContext &ctx_;
    std::function<QString()> chooseFolder_;
    QLineEdit *eFolder_;
    QPlainTextEdit *mOpis_;
    QProgressBar *pbPostep_;
    QPushButton *bWczytaj_;
    QPushButton *bZamknij_;
    bool imported_ = false;
};

namespace paradoximport {

// The settings window's action: refuses (saying why) while the office holds data; otherwise the
// window above. True when the data was imported.
bool importWithWindow(AppContext &ctx, QWidget *parent, std::function<QString()> chooseFolder = {});

} // namespace paradoximport
