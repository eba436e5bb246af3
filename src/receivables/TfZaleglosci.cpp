/*
 * Shows one client's returned rentals whose payments differ from their due, and takes a payment
 * against them. The window owns a PaymentOperation. readList loads it and fills the grid from its
 * rows. bWplataClick proposes its total in the payment dialog, whose store callback takes the
 * cash, books the spread and reports the outcome, and then the list is read again. Column widths
 * come from the grid's font, with the registration column taking any spare width. A booked payment
 * can be printed as a confirmation carrying the spread's text and the payer's number, name and
 * company.
 */
#include "receivables/TfZaleglosci.h"

#include "data/AppContext.h"
#include "data/Database.h"
#include "data/Formats.h"
#include "documents/TfDrukUmowy.h"
#include "masterdata/ClientStore.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/widgets/ColumnFitter.h"
#include "platform/widgets/GridMenu.h"
#include "platform/widgets/Named.h"
#include "platform/widgets/RowsTable.h"
#include "platform/widgets/WindowPlace.h"
#include "receivables/ListGrid.h"
#include "receivables/TfWplata.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

// ColId holds the rental id in a hidden column; ColCount is both the grid's column count and the
// size of the width arrays.
enum Column { ColId, ColContract, ColKind, ColRegistration, ColRented, ColReturned, ColOpen, ColCount };

QString settledText()
{
    return QStringLiteral("Wszystkie należności zostały uregulowane.");
}

// The payer above the text of the payment and a line for the signature of who took it.
QString confirmationText(const ClientRecord &client, const QString &text)
{
    QStringList lines;
    // trimmed() drops the gap when a part is empty: number "00000042" with an empty name gives
    // "Wpłacający: 00000042".
    lines << QStringLiteral("Wpłacający: %1 %2").arg(client.nr, client.nazwa).trimmed();
    if (!client.firma.trimmed().isEmpty())
        lines << QStringLiteral("Firma: ") + client.firma.trimmed();
    // The spread's text breaks lines with \r; they become \n so the plain-text document breaks
    // them too, and the three empty strings leave blank lines above the signature line.
    lines << QString() << QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')) << QString() << QString()
          << QString() << QStringLiteral("..............................")
          << QStringLiteral("podpis przyjmującego wpłatę");
    return lines.join(QLatin1Char('\n'));
}

// What each column needs to show its title and a usual value whole, from the grid's font.
std::array<int, ColCount> neededWidths(const QTableWidget *grid)
{
    const QString date = QStringLiteral("00.00.0000");
    // The hidden id column needs nothing and the one-letter kind column a fixed 30; the others
    // come from fittedWidth, each given a sample of the widest usual value, the same date sample
    // for both date columns.
    return {0,
            fittedWidth(grid, ColContract, 100, QStringLiteral("00000/00/0000")),
            30,
            fittedWidth(grid, ColRegistration, 40, QStringLiteral("WWW 12345")),
            fittedWidth(grid, ColRented, 100, date),
            fittedWidth(grid, ColReturned, 100, date),
            fittedWidth(grid, ColOpen, 100, QStringLiteral("000 000,00"))};
}

} // namespace

TfZaleglosci::TfZaleglosci(AppContext &ctx, int clientId, QWidget *parent)
        : QDialog(parent), ctx_(ctx), clientId_(clientId), payment_(*ctx.db, clientId)
{
    setObjectName(QStringLiteral("TfZaleglosci"));
    // The caption names whose arrears these are: "Zaległe należności - 00000042 Kowalski Jan".
    client_ = ClientStore(*ctx_.db).load(clientId_).value_or(ClientRecord());
    const QString who = QStringList({client_.nr, client_.nazwa}).join(QLatin1Char(' ')).trimmed();
    setWindowTitle(who.isEmpty() ? QStringLiteral("Zaległe należności")
                                 : QStringLiteral("Zaległe należności - ") + who);
    setMinimumSize(644, 464);
    resize(644, 464);
    auto *layout = new QVBoxLayout(this);
    dbgZaleglosci = receivables::makeListGrid(this, "dbgZaleglosci", ColCount);
    dbgZaleglosci->setHorizontalHeaderLabels({QString(), QStringLiteral("Nr umowy"), QString(),
                                              QStringLiteral("Nr rejestracyjny"), QStringLiteral("Data wypożyczenia"),
                                              QStringLiteral("Data zwrotu"), QStringLiteral("Do zapłaty")});
    dbgZaleglosci->setColumnHidden(ColId, true);
    // The menu is given the caption as it stands at this point, which is why the title is set
    // first.
    GridMenu::install(dbgZaleglosci, ctx_.messages, ctx_.printing, windowTitle());
    int needed = 0;
    for (int width : neededWidths(dbgZaleglosci))
        needed += width;
    // The window opens at least as wide as all the columns need, plus the vertical scroll bar and
    // 30 more, and at least 464 high.
    windowplace::openAtLeast(this, QSize(needed + dbgZaleglosci->verticalScrollBar()->sizeHint().width() + 30, 464));
    // The fitter's argument is ignored: every column is laid out again.
    ColumnFitter::install(dbgZaleglosci, [this](int) { layoutColumns(); });
    layout->addWidget(dbgZaleglosci, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    bWplata = named(new QPushButton(QStringLiteral("Wpłata"), this), "bWplata");
    bZamknij = named(new QPushButton(QStringLiteral("Zamknij"), this), "bZamknij");
    buttons->addWidget(bWplata);
    buttons->addWidget(bZamknij);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(bWplata, &QPushButton::clicked, this, &TfZaleglosci::bWplataClick);
    connect(bZamknij, &QPushButton::clicked, this, &QDialog::accept);
}

void TfZaleglosci::openFor(AppContext &ctx, int clientId, QWidget *parent)
{
    // The arrears are read here only to decide; the window reads them again when shown. With none,
    // only the message appears and no window opens.
    if (Receivables(*ctx.db).arrearsOf(clientId).isEmpty()) {
        ctx.messages->inform(settledText());
        return;
    }
    TfZaleglosci window(ctx, clientId, parent);
    window.exec();
}

void TfZaleglosci::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each time the window is shown, the grid is filled afresh from the server.
    readList();
}

void TfZaleglosci::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The two buttons share the width of the panel below the grid.
    const int w = (width() - 36) / 2;
    bWplata->setFixedWidth(w);
    bZamknij->setFixedWidth(w);
}

void TfZaleglosci::layoutColumns()
{
    const int w = dbgZaleglosci->viewport()->width();
    std::array<int, ColCount> widths = neededWidths(dbgZaleglosci);
    // The registration number takes what is left beyond what the others need.
    int others = 0;
    for (int c = ColContract; c < ColCount; ++c)
        others += c == ColRegistration ? 0 : widths[size_t(c)];
    // Example: a viewport 600 wide with the other columns needing 430 gives registration max(its
    // own need, 170), so 170 when it needs less.
    widths[ColRegistration] = std::max(widths[ColRegistration], w - others);
    for (int c = ColContract; c < ColCount; ++c)
        dbgZaleglosci->setColumnWidth(c, widths[size_t(c)]);
}

void TfZaleglosci::readList()
{
    // Without the server the window keeps what it shows.
    if (!ctx_.db->reachable())
        return;
    // load also forgets any cash taken before, so the next payment is spread over the rows just
    // read.
    payment_.load();
    const QList<ArrearsRow> &rows = payment_.rows();
    // Dropping to zero rows first discards every old item before the grid is sized for the new
    // rows.
    dbgZaleglosci->setRowCount(0);
    dbgZaleglosci->setRowCount(int(rows.size()));
    using receivables::cell;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int i = 0; i < rows.size(); ++i) {
        const ArrearsRow &r = rows[i];
        dbgZaleglosci->setItem(i, ColId, cell(QString::number(r.rentalId)));
        dbgZaleglosci->setItem(i, ColContract, cell(r.contractNumber, Qt::AlignRight | Qt::AlignVCenter));
        dbgZaleglosci->setItem(i, ColKind, cell(r.kind, Qt::AlignCenter));
        dbgZaleglosci->setItem(i, ColRegistration, cell(r.registration, left));
        dbgZaleglosci->setItem(i, ColRented, cell(fmt::date(r.rentedOn), left));
        dbgZaleglosci->setItem(i, ColReturned, cell(fmt::date(r.returnedOn), left));
        dbgZaleglosci->setItem(i, ColOpen, receivables::moneyCell(r.open));
    }
    // An empty list, for example after the last debt was paid, is reported while the window stays
    // open with an empty grid.
    if (rows.isEmpty())
        ctx_.messages->inform(settledText());
    else
        dbgZaleglosci->selectRow(0);
    layoutColumns();
}

void TfZaleglosci::bWplataClick()
{
    // A zero total, with no rows or with credits that exactly cancel the debts, is reported as
    // settled; a negative total still opens the dialog with that amount proposed.
    if (payment_.total().isZero()) {
        ctx_.messages->inform(settledText());
        return;
    }
    TfWplata dialog(*ctx_.messages, this);
    dialog.setLabel(QStringLiteral("Należność:"));
    dialog.setAmount(payment_.total());
    // The callback captures these flags by reference; it runs only inside exec() below, while they
    // are still alive.
    bool tried = false;
    bool booked = false;
    dialog.setStore([&](Money cash) {
        tried = true;
        payment_.take(cash);
        // Only what is due is booked; the rest is handed back.
        if (!payment_.change().isZero())
            ctx_.messages->warn(Receivables::changeText(payment_.change()));
        // When the store fails and the connection was lost, the dialog stays open so the same
        // amount can be tried again; any other failure closes it.
        booked = payment_.store(ctx_.clock->today());
        if (booked)
            return TfWplata::Stored::Yes;
        return ctx_.db->connectionLost() ? TfWplata::Stored::TryAgain : TfWplata::Stored::No;
    });
    dialog.exec();
    // Read after exec() returns; only used below when the payment was booked.
    const QString confirmation = payment_.spread().confirmation;
    // Booked or refused (another desk may have just paid), the list shows what is owed now.
    if (tried && !ctx_.db->connectionLost())
        readList();
    // Nothing booked means nothing to confirm or print.
    if (!booked)
        return;
    if (!ctx_.messages->ask(QStringLiteral("Czy drukować potwierdzenie wpłaty?")))
        return;
    printConfirmation(confirmation);
}

void TfZaleglosci::printConfirmation(const QString &text)
{
    TfDrukUmowy page(ctx_);
    // "Wpłata 00000042 13-12-2026", as the contracts name their print jobs and files.
    page.report().title =
        QStringLiteral("Wpłata %1 %2").arg(client_.nr, ctx_.clock->today().toString(QStringLiteral("dd-MM-yyyy")));
    page.loadLogo();
    page.loadLetterhead();
    QTextDocument body;
    body.setDefaultFont(QFont(QStringLiteral("Courier New"), 11));
    // The plain text is set in a fixed-width font and printed as one copy after a preview.
    body.setPlainText(confirmationText(client_, text));
    page.setBody(body);
    page.setCopies(1);
    page.previewAndPrint();
}
