#include "desk/TfMain.h"

#include "data/Database.h"
#include "desk/DeskReports.h"
#include "data/Formats.h"
#include "data/NumberWidening.h"
#include "data/Settings.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/widgets/Named.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

enum RentalColumn { ColVehicleId, ColModel, ColKind, ColRate, ColDays, ColDeposit, ColRateId, ColClientId, ColCount };

QLabel *title(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}


} // namespace

TfMain::TfMain(AppContext &ctx, QWidget *parent) : QMainWindow(parent), ctx_(ctx)
{
    setObjectName(QStringLiteral("TfMain"));
    setWindowTitle(Messages::applicationTitle());
    setMinimumSize(644, 464);
    buildPanels();
    buildMenu();
    connectMasterData();
    connectReports(*this, ctx_);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfMain::Timer1Timer);
}

TfMain::~TfMain() = default;

void TfMain::buildPanels()
{
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto makePanel = [&](const char *name) {
        auto *p = named(new QFrame(central), name);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        p->setAutoFillBackground(true);
        return p;
    };

    // Client panel: fills the space above the vehicle panels.
    Panel1 = makePanel("Panel1");
    auto *g1 = new QGridLayout(Panel1);
    g1->addWidget(title(QStringLiteral("KLIENT"), Panel1), 0, 0, 1, 6);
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
    deDzis = named(new QDateEdit(Panel1), "deDzis");
    deDzis->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    deDzis->setCalendarPopup(true);
    g1->addWidget(cbKlienci, 2, 0);
    g1->addWidget(bZBazy, 2, 1);
    g1->addWidget(eKlientNr, 2, 2);
    g1->addWidget(bKlientDane, 2, 3);
    g1->addWidget(bKlientArchiwum, 2, 4);
    g1->addWidget(deDzis, 2, 5);

    sgWypozyczenie = named(new QTableWidget(Panel1), "sgWypozyczenie");
    sgWypozyczenie->setColumnCount(ColCount);
    sgWypozyczenie->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgWypozyczenie->setSelectionMode(QAbstractItemView::SingleSelection);
    sgWypozyczenie->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgWypozyczenie->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgWypozyczenie->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sgWypozyczenie->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sgWypozyczenie->horizontalHeader()->setMinimumSectionSize(1);
    sgWypozyczenie->verticalHeader()->setVisible(false);
    sgWypozyczenie->setToolTip(QStringLiteral("Kliknij, aby wczytać wypożyczającego"));
    sgWypozyczenie->setAutoFillBackground(true);
    // The columns follow the grid's inner area, which is resized after the grid itself.
    sgWypozyczenie->viewport()->installEventFilter(this);
    connect(sgWypozyczenie, &QTableWidget::itemSelectionChanged, this, &TfMain::sgWypozyczenieClick);
    connect(sgWypozyczenie, &QTableWidget::cellClicked, this, [this] { sgWypozyczenieClick(); });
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
    connect(bWypozyczone, &QPushButton::clicked, this, &TfMain::LoadActiveRentals);

    Wersja = named(new QLabel(versionText(), Panel1), "Wersja");
    Wersja->setVisible(false);

    // Car and trailer panels, 101 pixels high each.
    auto vehiclePanel = [&](const char *name, const QString &caption, const QString &listLabel, QComboBox *&list,
                            const char *listName, QLineEdit *&nr, const char *nrName, QLabel *&status,
                            const char *statusName, QPushButton *&data, const char *dataName, QPushButton *&rent,
                            const char *rentName) {
        QFrame *p = makePanel(name);
        p->setFixedHeight(101);
        auto *g = new QGridLayout(p);
        g->addWidget(title(caption, p), 0, 0, 1, 5);
        g->addWidget(new QLabel(listLabel, p), 1, 0);
        g->addWidget(new QLabel(QStringLiteral("Numer:"), p), 1, 1);
        list = named(new QComboBox(p), listName);
        list->setMinimumWidth(220);
        nr = named(new QLineEdit(p), nrName);
        nr->setMaximumWidth(100);
        status = named(new QLabel(p), statusName);
        QFont f = status->font();
        f.setBold(true);
        status->setFont(f);
        QPalette pal = status->palette();
        pal.setColor(QPalette::WindowText, Qt::blue);
        status->setPalette(pal);
        data = named(new QPushButton(QStringLiteral("Dane"), p), dataName);
        rent = named(new QPushButton(QStringLiteral("Wypożycz"), p), rentName);
        g->addWidget(list, 2, 0);
        g->addWidget(nr, 2, 1);
        g->addWidget(status, 2, 2);
        g->addWidget(data, 2, 3);
        g->addWidget(rent, 2, 4);
        g->setColumnStretch(0, 1);
        return p;
    };
    Panel2 = vehiclePanel("Panel2", QStringLiteral("SAMOCHÓD"), QStringLiteral("Marka, model i numer rejestracyjny:"),
                          cbAuta, "cbAuta", eAutoNr, "eAutoNr", lStatusAuta, "lStatusAuta", bAutoDane, "bAutoDane",
                          bWypozyczA, "bWypozyczA");
    Panel3 = vehiclePanel("Panel3", QStringLiteral("PRZYCZEPA"), QStringLiteral("Model i numer rejestracyjny:"),
                          cbPrzyczepy, "cbPrzyczepy", ePrzyczepaNr, "ePrzyczepaNr", lStatusPrzyczepy,
                          "lStatusPrzyczepy", bPrzyczepaDane, "bPrzyczepaDane", bWypozyczP, "bWypozyczP");

    connect(bWypozyczA, &QPushButton::clicked, this, &TfMain::bWypozyczAClick);
    connect(bWypozyczP, &QPushButton::clicked, this, &TfMain::bWypozyczPClick);
    connect(bZwrot, &QPushButton::clicked, this, &TfMain::bZwrotClick);
    connect(bAnulowanie, &QPushButton::clicked, this, &TfMain::bAnulowanieClick);

    column->addWidget(Panel1, 1);
    column->addWidget(Panel2);
    column->addWidget(Panel3);
    setCentralWidget(central);

    connect(cbKlienci, qOverload<int>(&QComboBox::activated), this, [this] { cbKlienciChange(); });
    connect(cbAuta, qOverload<int>(&QComboBox::activated), this, [this] { cbAutaChange(); });
    connect(cbPrzyczepy, qOverload<int>(&QComboBox::activated), this, [this] { cbPrzyczepyChange(); });
    connect(eKlientNr, &QLineEdit::editingFinished, this, &TfMain::eKlientNrExit);
    connect(eAutoNr, &QLineEdit::editingFinished, this, &TfMain::eAutoNrExit);
    connect(ePrzyczepaNr, &QLineEdit::editingFinished, this, &TfMain::ePrzyczepaNrExit);
}

QAction *TfMain::addMenuAction(QMenu *menu, const QString &text, const char *name, bool enabled)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setEnabled(enabled);
    return a;
}

void TfMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    // Entries whose windows come later stay visible and disabled until then.
    QMenu *klienci = bar->addMenu(QStringLiteral("&Klienci"));
    klienci->setObjectName(QStringLiteral("miKlienci"));
    addMenuAction(klienci, QStringLiteral("Dodaj"), "miKlientDodaj");
    addMenuAction(klienci, QStringLiteral("Edytuj"), "miKlientEdytuj");
    addMenuAction(klienci, QStringLiteral("Usuń"), "miKlientUsun");
    addMenuAction(klienci, QStringLiteral("Zaległe należności"), "miZaleglosci");
    klienci->addSeparator();
    addMenuAction(klienci, QStringLiteral("Baza klientów"), "miKlientBaza");

    QMenu *auta = bar->addMenu(QStringLiteral("&Samochody"));
    auta->setObjectName(QStringLiteral("miSamochody"));
    addMenuAction(auta, QStringLiteral("Dodaj"), "miAutoDodaj");
    addMenuAction(auta, QStringLiteral("Edytuj"), "miAutoEdytuj");
    addMenuAction(auta, QStringLiteral("Usuń"), "miAutoUsun");
    auta->addSeparator();
    addMenuAction(auta, QStringLiteral("Baza samochodów"), "miAutoBaza");

    QMenu *przyczepy = bar->addMenu(QStringLiteral("&Przyczepy"));
    przyczepy->setObjectName(QStringLiteral("miPrzyczepy"));
    addMenuAction(przyczepy, QStringLiteral("Dodaj"), "miPrzyczepaDodaj");
    addMenuAction(przyczepy, QStringLiteral("Edytuj"), "miPrzyczepaEdytuj");
    addMenuAction(przyczepy, QStringLiteral("Usuń"), "miPrzyczepaUsun");
    przyczepy->addSeparator();
    addMenuAction(przyczepy, QStringLiteral("Baza przyczep"), "miPrzyczepaBaza");

    QMenu *raporty = bar->addMenu(QStringLiteral("&Raporty"));
    raporty->setObjectName(QStringLiteral("miRaporty"));
    addMenuAction(raporty, QStringLiteral("Raport okresowy"), "miROkresowy");
    raporty->addSeparator();
    addMenuAction(raporty, QStringLiteral("Archiwum klienta"), "miRKlient");
    addMenuAction(raporty, QStringLiteral("Archiwum samochodu"), "miRAuto");
    addMenuAction(raporty, QStringLiteral("Archiwum przyczepy"), "miRPrzyczepa");
    raporty->addSeparator();
    addMenuAction(raporty, QStringLiteral("Zaległe należności - lista klientów"), "miZaleglosciLista");
    raporty->addSeparator();
    addMenuAction(raporty, QStringLiteral("Pojazdy wypożyczone"), "miRWypozyczenia");
    addMenuAction(raporty, QStringLiteral("Wypożyczenia przeterminowane"), "miRPoTerminie");
    raporty->addSeparator();
    addMenuAction(raporty, QStringLiteral("Cennik"), "miRCennik");
    raporty->addSeparator();
    addMenuAction(raporty, QStringLiteral("Raport zysków - samochody"), "miRZyskA");
    addMenuAction(raporty, QStringLiteral("Raport zysków - przyczepy"), "miRZyskP");
    raporty->addSeparator();
    addMenuAction(raporty, QStringLiteral("Ważne daty - samochody"), "miRDatyA");
    addMenuAction(raporty, QStringLiteral("Ważne daty - przyczepy"), "miRDatyP");

    QMenu *rezerwacje = bar->addMenu(QStringLiteral("Rezerwacje"));
    rezerwacje->setObjectName(QStringLiteral("miRezerwacje"));
    addMenuAction(rezerwacje, QStringLiteral("Rezerwacje - samochody"), "miRezerwacjeA");
    addMenuAction(rezerwacje, QStringLiteral("Rezerwacje - przyczepy"), "miRezerwacjeP");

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
    miPomoc->setShortcutContext(Qt::ApplicationShortcut);
    addAction(miPomoc);
    connect(miPomoc, &QAction::triggered, this, &TfMain::miPomocClick);

    miKoniec = bar->addAction(QStringLiteral("&Zakończ"));
    miKoniec->setObjectName(QStringLiteral("miKoniec"));
    connect(miKoniec, &QAction::triggered, this, &QWidget::close);

    // Not in the menu; reached only by its shortcut.
    mRozszerz = new QAction(QStringLiteral("Rozszerz pole do 8 znakow"), this);
    mRozszerz->setObjectName(QStringLiteral("mRozszerz"));
    mRozszerz->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F4));
    mRozszerz->setVisible(false);
    addAction(mRozszerz);
    connect(mRozszerz, &QAction::triggered, this, &TfMain::Button1Click);
}

void TfMain::setSettingsOpener(std::function<void()> opener)
{
    settingsOpener_ = std::move(opener);
    miOpcje->setEnabled(bool(settingsOpener_));
}

void TfMain::startDesk()
{
    ResetDesk();
    // Grid layout: hidden id, deposit, rate and client columns; titles of the shown ones.
    for (int c : {int(ColVehicleId), int(ColDeposit), int(ColRateId), int(ColClientId)})
        sgWypozyczenie->setColumnHidden(c, true);
    QStringList titles(ColCount);
    titles[ColModel] = QStringLiteral("Model i numer rejestracyjny");
    titles[ColRate] = QStringLiteral("Stawka za dobę");
    titles[ColDays] = QStringLiteral("Ilość dni");
    sgWypozyczenie->setHorizontalHeaderLabels(titles);
    FormResize();

    Button1Click();
    FillAuta();
    FillKlienci();
    FillPrzyczepy();
    Timer1Timer();
    Timer1->start();
    if (dateChecks_)
        dateChecks_();
    SettingsDictionary(*ctx_.db).loadDocumentFormats(ctx_.documentFormats);
    LoadActiveRentals();
}

void TfMain::ResetDesk()
{
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        if (!qobject_cast<QComboBox *>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
            e->clear();
    }
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setCurrentIndex(-1);
    lStatusAuta->clear();
    lStatusPrzyczepy->clear();
}

void TfMain::ClearRentalsGrid()
{
    // Emptying must not load the renter of the row being removed.
    const QSignalBlocker block(sgWypozyczenie);
    sgWypozyczenie->clearContents();
    sgWypozyczenie->setRowCount(1); // one blank data row
}

void TfMain::setPanelColor(QWidget *panel, const QColor &color)
{
    QPalette pal = panel->palette();
    pal.setColor(panel == sgWypozyczenie ? QPalette::Base : QPalette::Window,
                 color.isValid() ? color : QApplication::palette().color(QPalette::Button));
    panel->setPalette(pal);
}

void TfMain::showRentals(const QList<ActiveRentalRow> &rows)
{
    setPanelColor(sgWypozyczenie, QColor());
    if (rows.isEmpty())
        return;
    const QSignalBlocker block(sgWypozyczenie);
    sgWypozyczenie->setRowCount(int(rows.size()));
    const QDate today = workingDate();
    bool overdue = false;
    for (int i = 0; i < rows.size(); ++i) {
        const ActiveRentalRow &r = rows[i];
        const QStringList cells = {QString::number(r.vehicleId), r.model,      r.kind,
                                   r.dailyRate.toString(),       QString::number(r.days),
                                   r.deposit.toString(),         QString::number(r.rateId),
                                   QString::number(r.clientId)};
        for (int c = 0; c < ColCount; ++c)
            sgWypozyczenie->setItem(i, c, new QTableWidgetItem(cells[c]));
        overdue = overdue || r.isOverdue(today);
    }
    if (overdue)
        setPanelColor(sgWypozyczenie, vehicleOutColor());
    sgWypozyczenie->selectRow(0);
}

void TfMain::LoadActiveRentals()
{
    eKlientNr->clear();
    cbKlienci->setCurrentIndex(-1);
    ClearRentalsGrid();
    const QList<ActiveRentalRow> rows = ActiveRentals::all(*ctx_.db);
    showRentals(rows);
    if (!rows.isEmpty())
        sgWypozyczenieClick();
}

void TfMain::sgWypozyczenieClick()
{
    const int row = sgWypozyczenie->currentRow() >= 0 ? sgWypozyczenie->currentRow() : 0;
    const QTableWidgetItem *item = sgWypozyczenie->item(row, ColClientId);
    if (!item || item->text().trimmed().isEmpty())
        return;
    QSqlQuery q = ctx_.db->OpenQuery(QStringLiteral("SELECT k_nr, k_saldo FROM klient WHERE k_id = ?"),
                                     {item->text().toInt()});
    if (!q.next())
        return;
    eKlientNr->setText(q.value(0).toString());
    setPanelColor(Panel1, Money::fromSql(q.value(1)) < Money() ? debtorColor() : QColor());
    q.finish();
    eKlientNrExit();
}

void TfMain::Timer1Timer()
{
    deDzis->setDate(ctx_.clock->today());
}

QDate TfMain::workingDate() const
{
    return deDzis->date();
}

void TfMain::FormResize()
{
    layoutRentalColumns(sgWypozyczenie->viewport()->width());
}

void TfMain::layoutRentalColumns(int width)
{
    const int q = width / 4;
    sgWypozyczenie->setColumnWidth(ColModel, std::max(0, width - 2 * q - 15));
    sgWypozyczenie->setColumnWidth(ColKind, 15);
    sgWypozyczenie->setColumnWidth(ColRate, q);
    sgWypozyczenie->setColumnWidth(ColDays, q);
}

bool TfMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sgWypozyczenie->viewport() && event->type() == QEvent::Resize)
        FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TfMain::miPomocClick()
{
    const QString help = ctx_.folders.programFolder + QStringLiteral("drivana.chm");
    if (!QFile::exists(help))
        return;
    QFile f(help);
    if (!f.open(QIODevice::ReadWrite)) {
        ctx_.messages->inform(QStringLiteral("Okno pomocy jest aktywne. W celu przełączenia proszę skorzystać z "
                                             "kombinacji klawiszy <Alt+Tab>"));
        return;
    }
    f.close();
    QDesktopServices::openUrl(QUrl::fromLocalFile(help));
}

void TfMain::Button1Click()
{
    widenRegisterNumbers(*ctx_.db);
}

void TfMain::closeEvent(QCloseEvent *event)
{
    if (!ctx_.messages->ask(QStringLiteral("Czy zakończyć pracę programu ?"))) {
        event->ignore();
        return;
    }
    Timer1->stop();
    if (shutdownAction_)
        shutdownAction_();
    event->accept();
}

int TfMain::idOf(const QComboBox *box)
{
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

int TfMain::selectedClientId() const { return idOf(cbKlienci); }
int TfMain::selectedCarId() const { return idOf(cbAuta); }
int TfMain::selectedTrailerId() const { return idOf(cbPrzyczepy); }

void TfMain::selectEntryWithId(QComboBox *box, int id)
{
    box->setCurrentIndex(id == 0 ? -1 : box->findData(id));
}
