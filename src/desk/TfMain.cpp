/*
 * Builds the desk's main window: a client panel with the open-rentals grid above the car and
 * trailer panels, and a menu bar whose register and report entries start disabled until something
 * wires them. The constructor only creates widgets and connections. startDesk must then be called
 * to fill the pick lists, set the working date, load document formats and active rentals, and
 * start the one-second date timer. Public control pointers alias the vehicle panels' widgets, so
 * handlers elsewhere can reach them by their desk names. On a Postgres database a status label and
 * a five-second timer track the server connection. Closing asks for confirmation and then runs the
 * shutdown hook.
 */
#include "desk/TfMain.h"

#include "data/Database.h"

#include "data/NumberWidening.h"
#include "data/Settings.h"
#include "desk/DeskBookings.h"
#include "desk/DeskReports.h"
#include "desk/DeskWidgets.h"
#include "desk/RentalsGrid.h"
#include "desk/VehiclePanel.h"
#include "maintenance/HelpFile.h"
#include "masterdata/PickList.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/widgets/DateBox.h"
#include "platform/widgets/FocusExit.h"
#include "platform/widgets/Named.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

TfMain::TfMain(AppContext &ctx, QWidget *parent) : QMainWindow(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfMain"));
    setWindowTitle(Messages::applicationTitle());
    setMinimumSize(644, 464);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Must run before Panel1 is added to the column below, because it creates Panel1; otherwise a
    // null widget would be added.
    buildClientPanel(central);
    carPanel_ = new VehiclePanel(ctx_, VehicleStore::Kind::Car, central);
    trailerPanel_ = new VehiclePanel(ctx_, VehicleStore::Kind::Trailer, central);
    // Stretch 1 gives the client panel all spare height, while the two vehicle panels keep their
    // natural size.
    column->addWidget(Panel1, 1);
    column->addWidget(carPanel_);
    column->addWidget(trailerPanel_);
    setCentralWidget(central);

    // The aliases are copied once here. They point at widgets owned by the vehicle panels, so they
    // stay valid for as long as those panels do.
    Panel2 = carPanel_;
    Panel3 = trailerPanel_;
    cbAuta = carPanel_->list;
    eAutoNr = carPanel_->number;
    lStatusAuta = carPanel_->status;
    bAutoDane = carPanel_->data;
    bWypozyczA = carPanel_->rent;
    cbPrzyczepy = trailerPanel_->list;
    ePrzyczepaNr = trailerPanel_->number;
    lStatusPrzyczepy = trailerPanel_->status;
    bPrzyczepaDane = trailerPanel_->data;
    bWypozyczP = trailerPanel_->rent;
    // A rent request from either panel is handled by the desk's own handler rather than by the
    // panel alone.
    connect(carPanel_, &VehiclePanel::rentRequested, this, &TfMain::bWypozyczAClick);
    connect(trailerPanel_, &VehiclePanel::rentRequested, this, &TfMain::bWypozyczPClick);

    // The menu must exist before connectMasterData and the connect helpers run, since bringToLife
    // asserts that each entry it is given has already been created.
    buildMenu();
    connectMasterData();
    connectArrearsAndReservations(*this, ctx_);
    connectReports(*this, ctx_);

    // The timer is created but not started. startDesk ticks it once and then starts it, so before
    // startDesk the date box holds no working date from the clock.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfMain::Timer1Timer);
}

TfMain::~TfMain() = default;

QString TfMain::versionText()
{
    // Each part is zero-padded to two decimal digits, so version 1.2.15 becomes "01.02.15". A part
    // of 100 or more simply prints with three digits.
    return QStringLiteral("%1.%2.%3")
        .arg(DRIVANA_VERSION_MAJOR, 2, 10, QLatin1Char('0'))
        .arg(DRIVANA_VERSION_MINOR, 2, 10, QLatin1Char('0'))
        .arg(DRIVANA_VERSION_PATCH, 2, 10, QLatin1Char('0'));
}

QColor TfMain::vehicleOutColor()
{
    // One colour stands for a vehicle that is out; it is shared by the vehicle panels and by the
    // overdue rentals grid.
    return VehiclePanel::outColor();
}

void TfMain::buildClientPanel(QWidget *central)
{
    // Client panel: fills the space above the vehicle panels.
    Panel1 = named(new QFrame(central), "Panel1");
    desk::makePanel(Panel1);
    auto *g1 = new QGridLayout(Panel1);
    g1->addWidget(desk::boldLabel(QStringLiteral("KLIENT"), Panel1), 0, 0, 1, 6);
    g1->addWidget(new QLabel(QStringLiteral("Nazwisko i imię:"), Panel1), 1, 0);
    g1->addWidget(new QLabel(QStringLiteral("Numer:"), Panel1), 1, 2);
    g1->addWidget(new QLabel(QStringLiteral("Data:"), Panel1), 1, 5);
    cbKlienci = named(new QComboBox(Panel1), "cbKlienci");
    cbKlienci->setMaxVisibleItems(15);
    cbKlienci->setMinimumWidth(220);
    bZBazy = named(new QPushButton(QStringLiteral("..."), Panel1), "bZBazy");
    bZBazy->setMaximumWidth(30);
    eKlientNr = named(new QLineEdit(Panel1), "eKlientNr");
    eKlientNr->setMaximumWidth(100);
    bKlientDane = named(new QPushButton(QStringLiteral("Dane"), Panel1), "bKlientDane");
    bKlientArchiwum = named(new QPushButton(QStringLiteral("Archiwum"), Panel1), "bKlientArchiwum");
    // The working date follows the clock; it is shown, not typed.
    deDzis = named(new DateBox(*ctx_.clock, *ctx_.messages, Panel1), "deDzis");
    deDzis->setCalendarPopup(false);
    // Read-only and without focus, the date box can change only through Timer1Timer, and
    // workingDate reads it back from here.
    deDzis->setReadOnly(true);
    deDzis->setFocusPolicy(Qt::NoFocus);
    g1->addWidget(cbKlienci, 2, 0);
    g1->addWidget(bZBazy, 2, 1);
    g1->addWidget(eKlientNr, 2, 2);
    g1->addWidget(bKlientDane, 2, 3);
    g1->addWidget(bKlientArchiwum, 2, 4);
    g1->addWidget(deDzis, 2, 5);

    // The grid sits in row 3 across all six columns; the row stretch set below gives it the
    // panel's spare height.
    sgWypozyczenie = new RentalsGrid(Panel1);
    connect(sgWypozyczenie, &RentalsGrid::rentalChosen, this, &TfMain::sgWypozyczenieClick);
    g1->addWidget(sgWypozyczenie, 3, 0, 1, 6);

    auto *buttons = new QHBoxLayout;
    bZwrot = named(new QPushButton(QStringLiteral("Zwrot"), Panel1), "bZwrot");
    bAnulowanie = named(new QPushButton(QStringLiteral("Anulowanie "), Panel1), "bAnulowanie");
    bWypozyczone = named(new QPushButton(QStringLiteral("Wczytaj wypożyczone"), Panel1), "bWypozyczone");
    buttons->addWidget(bZwrot);
    buttons->addWidget(bAnulowanie);
    buttons->addStretch();
    buttons->addWidget(bWypozyczone);
    g1->addLayout(buttons, 4, 0, 1, 6);
    g1->setColumnStretch(0, 1);
    g1->setRowStretch(3, 1);
    // Reloading all active rentals also clears the client choice (see LoadActiveRentals).
    connect(bWypozyczone, &QPushButton::clicked, this, &TfMain::LoadActiveRentals);
    connect(bZwrot, &QPushButton::clicked, this, &TfMain::bZwrotClick);
    connect(bAnulowanie, &QPushButton::clicked, this, &TfMain::bAnulowanieClick);

    // The version label is created hidden, so it carries the text without showing it.
    Wersja = named(new QLabel(versionText(), Panel1), "Wersja");
    Wersja->setVisible(false);

    // QComboBox::activated fires only on a user's choice, not when PickList::selectId changes the
    // index in code. That is why handlers that select a client by code call cbKlienciChange
    // themselves afterwards.
    connect(cbKlienci, qOverload<int>(&QComboBox::activated), this, [this] { cbKlienciChange(); });
    FocusExit::install(eKlientNr, [this] { eKlientNrExit(); });
}

// The object name lets findChild look up the entry later. Entries are disabled unless the caller
// passes enabled = true.
QAction *TfMain::addMenuAction(QMenu *menu, const QString &text, const char *name, bool enabled)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setEnabled(enabled);
    return a;
}

// The assert is active only in debug builds. Calling this twice for the same entry connects the
// handler twice, so it would then run twice per trigger.
void TfMain::bringToLife(QAction *entry, std::function<void()> handler)
{
    Q_ASSERT(entry); // the menu is built in the constructor, before anything is wired to it
    entry->setEnabled(true);
    connect(entry, &QAction::triggered, this, std::move(handler));
}

void TfMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    // Entries whose windows come later stay visible and disabled until then.
    QMenu *klienci = bar->addMenu(QStringLiteral("&Klienci"));
    klienci->setObjectName(QStringLiteral("miKlienci"));
    miKlientDodaj = addMenuAction(klienci, QStringLiteral("Dodaj"), "miKlientDodaj");
    miKlientEdytuj = addMenuAction(klienci, QStringLiteral("Edytuj"), "miKlientEdytuj");
    miKlientUsun = addMenuAction(klienci, QStringLiteral("Usuń"), "miKlientUsun");
    miZaleglosci = addMenuAction(klienci, QStringLiteral("Zaległe należności"), "miZaleglosci");
    klienci->addSeparator();
    miKlientBaza = addMenuAction(klienci, QStringLiteral("Baza klientów"), "miKlientBaza");

    QMenu *auta = bar->addMenu(QStringLiteral("&Samochody"));
    auta->setObjectName(QStringLiteral("miSamochody"));
    miAutoDodaj = addMenuAction(auta, QStringLiteral("Dodaj"), "miAutoDodaj");
    miAutoEdytuj = addMenuAction(auta, QStringLiteral("Edytuj"), "miAutoEdytuj");
    miAutoUsun = addMenuAction(auta, QStringLiteral("Usuń"), "miAutoUsun");
    auta->addSeparator();
    miAutoBaza = addMenuAction(auta, QStringLiteral("Baza samochodów"), "miAutoBaza");

    QMenu *przyczepy = bar->addMenu(QStringLiteral("&Przyczepy"));
    przyczepy->setObjectName(QStringLiteral("miPrzyczepy"));
    miPrzyczepaDodaj = addMenuAction(przyczepy, QStringLiteral("Dodaj"), "miPrzyczepaDodaj");
    miPrzyczepaEdytuj = addMenuAction(przyczepy, QStringLiteral("Edytuj"), "miPrzyczepaEdytuj");
    miPrzyczepaUsun = addMenuAction(przyczepy, QStringLiteral("Usuń"), "miPrzyczepaUsun");
    przyczepy->addSeparator();
    miPrzyczepaBaza = addMenuAction(przyczepy, QStringLiteral("Baza przyczep"), "miPrzyczepaBaza");

    QMenu *raporty = bar->addMenu(QStringLiteral("&Raporty"));
    raporty->setObjectName(QStringLiteral("miRaporty"));
    miROkresowy = addMenuAction(raporty, QStringLiteral("Raport okresowy"), "miROkresowy");
    raporty->addSeparator();
    miRKlient = addMenuAction(raporty, QStringLiteral("Archiwum klienta"), "miRKlient");
    miRAuto = addMenuAction(raporty, QStringLiteral("Archiwum samochodu"), "miRAuto");
    miRPrzyczepa = addMenuAction(raporty, QStringLiteral("Archiwum przyczepy"), "miRPrzyczepa");
    raporty->addSeparator();
    miZaleglosciLista =
        addMenuAction(raporty, QStringLiteral("Zaległe należności - lista klientów"), "miZaleglosciLista");
    raporty->addSeparator();
    miRWypozyczenia = addMenuAction(raporty, QStringLiteral("Pojazdy wypożyczone"), "miRWypozyczenia");
    miRPoTerminie = addMenuAction(raporty, QStringLiteral("Wypożyczenia przeterminowane"), "miRPoTerminie");
    raporty->addSeparator();
    miRCennik = addMenuAction(raporty, QStringLiteral("Cennik"), "miRCennik");
    raporty->addSeparator();
    miRZyskA = addMenuAction(raporty, QStringLiteral("Raport zysków - samochody"), "miRZyskA");
    miRZyskP = addMenuAction(raporty, QStringLiteral("Raport zysków - przyczepy"), "miRZyskP");
    raporty->addSeparator();
    miRDatyA = addMenuAction(raporty, QStringLiteral("Ważne daty - samochody"), "miRDatyA");
    miRDatyP = addMenuAction(raporty, QStringLiteral("Ważne daty - przyczepy"), "miRDatyP");

    QMenu *rezerwacje = bar->addMenu(QStringLiteral("Rezerwacje"));
    rezerwacje->setObjectName(QStringLiteral("miRezerwacje"));
    miRezerwacjeA = addMenuAction(rezerwacje, QStringLiteral("Rezerwacje - samochody"), "miRezerwacjeA");
    miRezerwacjeP = addMenuAction(rezerwacje, QStringLiteral("Rezerwacje - przyczepy"), "miRezerwacjeP");

    // Options sits directly on the bar and stays disabled until setSettingsOpener supplies an
    // opener. The lambda still checks for an empty opener, because one may be set again later.
    miOpcje = bar->addAction(QStringLiteral("&Opcje"));
    miOpcje->setObjectName(QStringLiteral("miOpcje"));
    miOpcje->setEnabled(false);
    connect(miOpcje, &QAction::triggered, this, [this] {
        if (settingsOpener_)
            settingsOpener_();
    });

    miPomoc = bar->addAction(QStringLiteral("&Pomoc"));
    miPomoc->setObjectName(QStringLiteral("miPomoc"));
    miPomoc->setShortcut(QKeySequence(Qt::Key_F1));
    // An application-wide shortcut makes F1 open help from any window of the program, not just the
    // desk.
    miPomoc->setShortcutContext(Qt::ApplicationShortcut);
    addAction(miPomoc);
    connect(miPomoc, &QAction::triggered, this, &TfMain::miPomocClick);

    miKoniec = bar->addAction(QStringLiteral("&Zakończ"));
    miKoniec->setObjectName(QStringLiteral("miKoniec"));
    // Going through close() sends the request to closeEvent, so the quit question is asked here
    // too.
    connect(miKoniec, &QAction::triggered, this, &QWidget::close);

    // Not in the menu; reached only by its shortcut.
    mRozszerz = new QAction(QStringLiteral("Rozszerz pole do 8 znakow"), this);
    mRozszerz->setObjectName(QStringLiteral("mRozszerz"));
    // The hidden shortcut runs the register-number widening (Button1Click).
    mRozszerz->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F4));
    // Added to the window and to no menu, it shows nowhere; a hidden action would lose its shortcut.
    mRozszerz->setShortcutContext(Qt::WindowShortcut);
    addAction(mRozszerz);
    connect(mRozszerz, &QAction::triggered, this, &TfMain::Button1Click);
}

void TfMain::setSettingsOpener(std::function<void()> opener)
{
    settingsOpener_ = std::move(opener);
    // Passing an empty function disables the entry again.
    miOpcje->setEnabled(bool(settingsOpener_));
}

void TfMain::startDesk()
{
    // The order matters here. The boxes are cleared first, and the number widening runs before any
    // pick list is read. The date is set once before the timer starts, because LoadActiveRentals
    // colours overdue rentals by workingDate and would otherwise compare against an empty date.
    ResetDesk();
    Button1Click();
    FillAuta();
    // The database may be another one, or restored: the pick list is read anew.
    clientPicks_.forget();
    FillKlienci();
    FillPrzyczepy();
    Timer1Timer();
    Timer1->start();
    SettingsDictionary(*ctx_.db).loadDocumentFormats(ctx_.documentFormats);
    LoadActiveRentals();
    // lSerwer exists only on a Postgres database, so showServerState must not be called for any
    // other engine.
    if (ctx_.db->engine() == Engine::Postgres) {
        lSerwer = named(new QLabel(statusBar()), "lSerwer");
        statusBar()->addWidget(lSerwer);
        showServerState(!ctx_.db->connectionLost());
        // The QPointer makes a watcher call that arrives after the window is destroyed do nothing.
        ctx_.db->setConnectionWatcher([self = QPointer<TfMain>(this)](bool connected) {
            if (self)
                self->showServerState(connected);
        });
        connectionTimer_ = new QTimer(this);
        connectionTimer_->setObjectName(QStringLiteral("connectionTimer"));
        // Every 5000 ms the database is asked to check its connection; the watcher above then
        // updates the label.
        connectionTimer_->setInterval(5000);
        connect(connectionTimer_, &QTimer::timeout, this, [this] { ctx_.db->checkConnection(); });
        connectionTimer_->start();
    }
    // A write that lost a race with another desk: show the rentals as they now stand.
    ctx_.db->setConflictHandler([self = QPointer<TfMain>(this)] {
        if (self)
            self->refreshAfterReturn();
    });
}

void TfMain::showServerState(bool connected)
{
    lSerwer->setText(connected ? QStringLiteral("Serwer bazy danych: połączono")
                               : QStringLiteral("Serwer bazy danych: brak połączenia, trwa ponowne łączenie..."));
}

void TfMain::ResetDesk()
{
    eKlientNr->clear();
    // Selecting id 0 leaves the client box with no client chosen.
    PickList::selectId(cbKlienci, 0);
    carPanel_->reset();
    trailerPanel_->reset();
}

void TfMain::ClearRentalsGrid()
{
    sgWypozyczenie->clearRows();
}

void TfMain::setPanelColor(QWidget *panel, const QColor &color)
{
    QPalette pal = panel->palette();
    // The grid is coloured through Base, its cell background, while other panels use Window. An
    // invalid colour such as QColor() restores the application's Button colour.
    pal.setColor(panel == sgWypozyczenie ? QPalette::Base : QPalette::Window,
                 color.isValid() ? color : QApplication::palette().color(QPalette::Button));
    panel->setPalette(pal);
}

void TfMain::showRentals(QList<ActiveRentalRow> rows)
{
    // While a listed rental is overdue the grid takes the colour of a vehicle that is out.
    const bool overdue = sgWypozyczenie->showRows(std::move(rows), workingDate());
    setPanelColor(sgWypozyczenie, overdue ? vehicleOutColor() : QColor());
}

void TfMain::LoadActiveRentals()
{
    // With no reachable database the grid and client boxes are left as they are.
    if (!ctx_.db->reachable())
        return;
    eKlientNr->clear();
    PickList::selectId(cbKlienci, 0);
    showRentals(ActiveRentals::all(*ctx_.db));
    // When the loaded list has rows, the client of the grid's current row is shown at once.
    if (!sgWypozyczenie->isEmptyList())
        sgWypozyczenieClick();
}

void TfMain::sgWypozyczenieClick()
{
    // A client id of 0, meaning no row or no client, leaves the client panel untouched.
    if (const int clientId = sgWypozyczenie->selectedClientId())
        showClientOfRental(clientId);
}

void TfMain::Timer1Timer()
{
    // Each tick copies today's date from the context clock. This box is the only source of the
    // working date.
    deDzis->setDate(ctx_.clock->today());
}

QDate TfMain::workingDate() const
{
    return deDzis->date();
}

void TfMain::layoutRentalColumns(int width)
{
    sgWypozyczenie->layoutColumns(width);
}

void TfMain::miPomocClick()
{
    // The manual shipped with the program, in the default browser; without it nothing happens.
    help::openHelp(ctx_.folders.sharedFolder, *ctx_.messages);
}

void TfMain::Button1Click()
{
    widenRegisterNumbers(*ctx_.db);
}

void TfMain::closeEvent(QCloseEvent *event)
{
    // When the question is answered No, the window stays open and the timer keeps running.
    if (!ctx_.messages->ask(QStringLiteral("Czy zakończyć pracę programu ?"))) {
        event->ignore();
        return;
    }
    // The date timer is stopped before the shutdown hook runs, so no tick fires during it.
    Timer1->stop();
    if (shutdownAction_)
        shutdownAction_();
    event->accept();
}

int TfMain::selectedClientId() const
{
    // Returns 0 when no client is chosen.
    return PickList::selectedId(cbKlienci);
}
int TfMain::selectedCarId() const
{
    return carPanel_->selectedId();
}
int TfMain::selectedTrailerId() const
{
    return trailerPanel_->selectedId();
}
