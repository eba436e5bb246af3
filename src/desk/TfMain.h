#pragma once

#include "data/AppContext.h"
#include "desk/ActiveRentals.h"
#include "masterdata/ClientPickList.h"

#include <QColor>
#include <QMainWindow>
#include <functional>

class QAction;
class QComboBox;
class DateBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextDocument;
class QTimer;
class RentalsGrid;
class VehiclePanel;
struct DocumentValues;

// The rental desk: client panel with the open rentals, car panel, trailer panel, and the menu
// from which every other window is opened.
class TfMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfMain(AppContext &ctx, QWidget *parent = nullptr);
    ~TfMain() override;

    static QString versionText();
    static QColor debtorColor() { return QColor(255, 174, 174); }
    static QColor vehicleOutColor();

    // The part of the start-up that fills the desk, after the splash: reset, number widening,
    // pick lists, working date, document formats, open rentals.
    void startDesk();

    void ResetDesk();
    void ClearRentalsGrid();
    void LoadActiveRentals();
    void sgWypozyczenieClick();
    void Timer1Timer();
    // Column widths of the rentals grid for a grid W pixels wide.
    void layoutRentalColumns(int width);
    void miPomocClick();
    void Button1Click();

    // The client panel.
    void FillKlienci();
    void cbKlienciChange();
    void eKlientNrExit();
    void EditKlient();
    void miKlientDodajClick();
    void miKlientUsunClick();
    void miKlientBazaClick();
    void bZBazyClick();
    // The vehicle panels.
    void FillAuta();
    void cbAutaChange();
    void FillPrzyczepy();
    void cbPrzyczepyChange();

    // Renting, returning and cancelling.
    void bWypozyczAClick();
    void bWypozyczPClick();
    void bZwrotClick();
    void bAnulowanieClick();
    // Prints a contract or a return protocol of a rental for its own client.
    void PrintFromTemplate(bool isCar, int vehicleId, int clientId, const DocumentValues &values);
    // The hidden work editor's document, which keeps the last filled text.
    void setWorkDocument(QTextDocument *document) { workDocument_ = document; }

    // The client currently chosen in the pick list, 0 for none.
    int selectedClientId() const;
    int selectedCarId() const;
    int selectedTrailerId() const;
    QDate workingDate() const;
    // Hook for the settings window; "&Opcje" is enabled once it is set.
    void setSettingsOpener(std::function<void()> opener);
    // Hook for what must happen after the closing question was answered Yes (the backup).
    void setShutdownAction(std::function<void()> action) { shutdownAction_ = std::move(action); }
    // Enables a menu entry, which stays disabled until its window is wired to it.
    void bringToLife(QAction *entry, std::function<void()> handler);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildClientPanel(QWidget *central);
    void buildMenu();
    // Wires the register buttons and menu entries to their handlers and enables them.
    void connectMasterData();
    QAction *addMenuAction(QMenu *menu, const QString &text, const char *name, bool enabled = false);
    void showRentals(QList<ActiveRentalRow> rows);
    void setPanelColor(QWidget *panel, const QColor &color);
    void rentVehicle(VehiclePanel *panel);
    // Shows a client's number and colour as the rentals grid's row names it; a client no longer
    // current is shown without being chosen in the pick list.
    void showClientOfRental(int clientId);
    void refreshAfterReturn();

    AppContext &ctx_;
    QTextDocument *workDocument_ = nullptr;
    std::function<void()> shutdownAction_;
    std::function<void()> settingsOpener_;
    VehiclePanel *carPanel_ = nullptr;
    VehiclePanel *trailerPanel_ = nullptr;

public:
    // Controls, named as the desk's handlers refer to them.
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel3 = nullptr;
    QComboBox *cbKlienci = nullptr;
    ClientPickList clientPicks_;
    QPushButton *bZBazy = nullptr;
    QLineEdit *eKlientNr = nullptr;
    QPushButton *bKlientDane = nullptr;
    QPushButton *bKlientArchiwum = nullptr;
    RentalsGrid *sgWypozyczenie = nullptr;
    QPushButton *bZwrot = nullptr;
    QPushButton *bAnulowanie = nullptr;
    QPushButton *bWypozyczone = nullptr;
    DateBox *deDzis = nullptr;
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
    // On a server office: the server's state in the status bar, and a timer that quietly notices a
    // lost connection and makes it again.
    QLabel *lSerwer = nullptr;
    QTimer *connectionTimer_ = nullptr;
    void showServerState(bool connected);
    // The menu's entries.
    QAction *miKlientDodaj = nullptr;
    QAction *miKlientEdytuj = nullptr;
    QAction *miKlientUsun = nullptr;
    QAction *miZaleglosci = nullptr;
    QAction *miKlientBaza = nullptr;
    QAction *miAutoDodaj = nullptr;
    QAction *miAutoEdytuj = nullptr;
    QAction *miAutoUsun = nullptr;
    QAction *miAutoBaza = nullptr;
    QAction *miPrzyczepaDodaj = nullptr;
    QAction *miPrzyczepaEdytuj = nullptr;
    QAction *miPrzyczepaUsun = nullptr;
    QAction *miPrzyczepaBaza = nullptr;
    QAction *miROkresowy = nullptr;
    QAction *miRKlient = nullptr;
    QAction *miRAuto = nullptr;
    QAction *miRPrzyczepa = nullptr;
    QAction *miZaleglosciLista = nullptr;
    QAction *miRWypozyczenia = nullptr;
    QAction *miRPoTerminie = nullptr;
    QAction *miRCennik = nullptr;
    QAction *miRZyskA = nullptr;
    QAction *miRZyskP = nullptr;
    QAction *miRDatyA = nullptr;
    QAction *miRDatyP = nullptr;
    QAction *miRezerwacjeA = nullptr;
    QAction *miRezerwacjeP = nullptr;
    QAction *miOpcje = nullptr;
    QAction *miPomoc = nullptr;
    QAction *miKoniec = nullptr;
    QAction *mRozszerz = nullptr;
};
