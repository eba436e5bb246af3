#pragma once

#include "data/AppContext.h"
#include "desk/ActiveRentals.h"

#include <QColor>
#include <QMainWindow>
#include <functional>

class QAction;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QTextDocument;
class QTimer;
struct DocumentValues;

// The rental desk: client panel with the open rentals, car panel, trailer panel, and the menu
// from which every other window is opened.
class TfMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfMain(AppContext &ctx, QWidget *parent = nullptr);
    ~TfMain() override;

    static QString versionText() { return QStringLiteral("18.05.25"); }
    static QColor debtorColor() { return QColor(255, 174, 174); }
    static QColor vehicleOutColor() { return QColor(255, 243, 157); }

    // The part of the start-up that fills the desk, after the splash: reset, grid layout,
    // number widening, pick lists, working date, document formats, open rentals.
    void startDesk();

    void ResetDesk();
    void ClearRentalsGrid();
    void LoadActiveRentals();
    void sgWypozyczenieClick();
    void Timer1Timer();
    void FormResize();
    // Column widths of the rentals grid for a grid W pixels wide.
    void layoutRentalColumns(int width);
    void miPomocClick();
    void Button1Click();

    // Client, car and trailer panels.
    void FillKlienci();
    void cbKlienciChange();
    void eKlientNrExit();
    void FillAuta();
    void cbAutaChange();
    void eAutoNrExit();
    void FillPrzyczepy();
    void cbPrzyczepyChange();
    void ePrzyczepaNrExit();
    // Buttons and menu entries of the three registers.
    void EditKlient();
    void miKlientDodajClick();
    void miKlientUsunClick();
    void miKlientBazaClick();
    void bZBazyClick();
    void EditAuto();
    void miAutoDodajClick();
    void miAutoUsunClick();
    void miAutoBazaClick();
    void EditPrzyczepa();
    void miPrzyczepaDodajClick();
    void miPrzyczepaUsunClick();
    void miPrzyczepaBazaClick();

    // Renting, returning and cancelling.
    void bWypozyczAClick();
    void bWypozyczPClick();
    void bZwrotClick();
    void bAnulowanieClick();
    // Prints a contract or a return protocol for the client chosen in the pick list.
    void PrintFromTemplate(bool isCar, int vehicleId, const DocumentValues &values);
    // The hidden work editor's document, which keeps the last filled text.
    void setWorkDocument(QTextDocument *document) { workDocument_ = document; }

    // The client currently chosen in the pick list, 0 for none.
    int selectedClientId() const;
    int selectedCarId() const;
    int selectedTrailerId() const;
    QDate workingDate() const;
    // Hook for the settings window; "&Opcje" is enabled once it is set.
    void setSettingsOpener(std::function<void()> opener);
    // Hook for the start-up date checks, run once the pick lists and the working date are set.
    void setDateChecks(std::function<void()> checks) { dateChecks_ = std::move(checks); }
    // Hook for what must happen after the closing question was answered Yes (the backup).
    void setShutdownAction(std::function<void()> action) { shutdownAction_ = std::move(action); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanels();
    void buildMenu();
    // Wires the register buttons and menu entries to their handlers and enables them.
    void connectMasterData();
    QAction *addMenuAction(QMenu *menu, const QString &text, const char *name, bool enabled = false);
    void showRentals(const QList<ActiveRentalRow> &rows);
    void setPanelColor(QWidget *panel, const QColor &color);
    static void selectEntryWithId(QComboBox *box, int id);
    static int idOf(const QComboBox *box);
    bool numberBoxToRegisterNumber(QLineEdit *box);
    void rentVehicle(bool isCar);
    void addRentalRow(bool isCar, int vehicleId, const QString &text, int rateId, int days, Money deposit, int clientId);
    // The vehicle of the grid's selected row; false when no rental is listed.
    bool selectedRental(bool *isCar, int *vehicleId) const;

    AppContext &ctx_;
    QTextDocument *workDocument_ = nullptr;
    std::function<void()> shutdownAction_;
    std::function<void()> dateChecks_;
    std::function<void()> settingsOpener_;
    bool exitCheckRunning_ = false;

public:
    // Controls, named as the desk's handlers refer to them.
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel3 = nullptr;
    QComboBox *cbKlienci = nullptr;
    QPushButton *bZBazy = nullptr;
    QLineEdit *eKlientNr = nullptr;
    QPushButton *bKlientDane = nullptr;
    QPushButton *bKlientArchiwum = nullptr;
    QTableWidget *sgWypozyczenie = nullptr;
    QPushButton *bZwrot = nullptr;
    QPushButton *bAnulowanie = nullptr;
    QPushButton *bWypozyczone = nullptr;
    QDateEdit *deDzis = nullptr;
    QComboBox *cbAuta = nullptr;
    QLineEdit *eAutoNr = nullptr;
    QLabel *lStatusAuta = nullptr;
    QPushButton *bAutoDane = nullptr;
    QPushButton *bWypozyczA = nullptr;
    QComboBox *cbPrzyczepy = nullptr;
    QLineEdit *ePrzyczepaNr = nullptr;
    QLabel *lStatusPrzyczepy = nullptr;
    QPushButton *bPrzyczepaDane = nullptr;
    QPushButton *bWypozyczP = nullptr;
    QLabel *Wersja = nullptr;
    QTimer *Timer1 = nullptr;
    QAction *miOpcje = nullptr;
    QAction *miPomoc = nullptr;
    QAction *miKoniec = nullptr;
    QAction *mRozszerz = nullptr;
};
