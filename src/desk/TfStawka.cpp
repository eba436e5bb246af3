/*
 * The rate picker dialog: a read-only table, one row selectable, over a list of ChosenRate values
 * supplied by RatePicker. On its first show it loads what picker_.initialRates(group_) returns and
 * selects the first row; "Pokaż wszystkie stawki" swaps in picker_.allRates(). Choosing by the
 * button, by Enter on a row or by a double click copies the current row into chosen_ and accepts,
 * so chosenRate() holds a row only after exec() returned Accepted. Column widths are laid out
 * again on every resize.
 */
#include "desk/TfStawka.h"

#include "data/AppContext.h"
#include "data/Formats.h"
#include "platform/Messages.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The picker's rows: S_ID (hidden), S_GRUPA, S_OKRES, S_KWOTA, S_LIMIT, S_KM_PONAD_LIMIT, S_KAUCJA.
class RateListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRates(QList<ChosenRate> rates)
    {
        // Swapping the list inside a model reset makes the view drop its old rows and selection,
        // so no selection can point past the end of the new list.
        beginResetModel();
        rates_ = std::move(rates);
        endResetModel();
    }
    const QList<ChosenRate> &rates() const { return rates_; }

    // A flat table: a valid parent has no children, and the seven columns match the seven header
    // titles and the seven cases in data().
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rates_.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 7; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rejects stale indexes whose row lies past the current list.
        if (!index.isValid() || index.row() >= rates_.size())
            return {};
        const ChosenRate &r = rates_.at(index.row());
        // Columns 3 to 6 (amount, limit, price per km, deposit) align right and the text columns
        // align left, all centred vertically.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(
                Qt::Alignment((index.column() >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case 0: return r.id;
        case 1: return r.group;
        case 2: return r.period;
        case 3: return r.amount.toString();
        // The kilometre limit is formatted through fmt::general, while the money amounts use their
        // own toString().
        case 4: return fmt::general(r.limit);
        case 5: return r.pricePerKm.toString();
        case 6: return r.deposit.toString();
        }
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Vertical headers and roles other than display fall back to the base class.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const char *titles[] = {"S_ID",     "Grupa pojazdów",           "Czas",  "Kwota za dobę",
                                       "Limit km", "Opłata za km ponad limit", "Kaucja"};
        if (section < 0 || section >= 7)
            return {};
        return QString::fromUtf8(titles[section]);
    }

private:
    QList<ChosenRate> rates_;
};

TfStawka::TfStawka(AppContext &ctx, const QString &group, QWidget *parent)
        : QDialog(parent), ctx_(ctx), picker_(*ctx.db), group_(group)
{
    setObjectName(QStringLiteral("TfStawka"));
    setWindowTitle(QStringLiteral("Stawki za wypożyczenie"));
    setMinimumSize(644, 464);

    model_ = new RateListModel(this);
    dbStawki_ = new QTableView(this);
    dbStawki_->setObjectName(QStringLiteral("dbStawki"));
    dbStawki_->setModel(model_);
    dbStawki_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbStawki_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbStawki_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbStawki_->verticalHeader()->hide();
    // Column 0 holds the rate id: it stays in the model for the chosen row but is not shown.
    dbStawki_->setColumnHidden(0, true);
    dbStawki_->horizontalHeader()->setStretchLastSection(false);
    dbStawki_->horizontalHeader()->setHighlightSections(false);
    // Titles wrap onto a second line rather than being cut.
    dbStawki_->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // Two lines of header text plus a little padding, so the wrapped titles fit.
    dbStawki_->horizontalHeader()->setMinimumHeight(2 * fontMetrics().height() + 8);
    dbStawki_->setAlternatingRowColors(true);
    QPalette pal = dbStawki_->palette();
    // Plain rows take the window colour and alternate rows a colour from fmt::colorFromInt, so the
    // rows stand out from each other.
    pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    pal.setColor(QPalette::AlternateBase, fmt::colorFromInt(12255087));
    dbStawki_->setPalette(pal);

    bWszystkie_ = new QPushButton(QStringLiteral("Pokaż wszystkie stawki"), this);
    bWszystkie_->setObjectName(QStringLiteral("bWszystkie"));
    bWybierz_ = new QPushButton(QStringLiteral("Wybierz"), this);
    bWybierz_->setObjectName(QStringLiteral("bWybierz"));
    bAnuluj_ = new QPushButton(QStringLiteral("Anuluj"), this);
    bAnuluj_->setObjectName(QStringLiteral("bAnuluj"));
    // None of the buttons is auto-default, so Enter pressed in the table goes to the row's
    // activated signal instead of clicking a button.
    for (QPushButton *b : {bWszystkie_, bWybierz_, bAnuluj_})
        b->setAutoDefault(false);

    // Three buttons side by side, each a third of the panel less the margins.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(18, 4, 18, 4);
    buttons->setSpacing(0);
    buttons->addWidget(bWszystkie_, 1);
    buttons->addWidget(bWybierz_, 1);
    buttons->addWidget(bAnuluj_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(dbStawki_, 1);
    layout->addLayout(buttons);

    connect(bWszystkie_, &QPushButton::clicked, this, &TfStawka::ShowAllRates);
    connect(bWybierz_, &QPushButton::clicked, this, &TfStawka::bWybierzClick);
    // Enter on a row or a double click chooses it, as "Wybierz" does.
    for (auto signal : {&QAbstractItemView::activated, &QAbstractItemView::doubleClicked})
        connect(dbStawki_, signal, this, [this] {
            // Signals that arrive while the dialog is hidden are ignored, so no row can be chosen
            // once the dialog has closed.
            if (isVisible())
                bWybierzClick();
        });
    connect(bAnuluj_, &QPushButton::clicked, this, &QDialog::reject);
}

TfStawka::~TfStawka() = default;

void TfStawka::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The list loads only on the first show, so a dialog shown again keeps the list it had,
    // including one switched to all rates.
    if (loaded_)
        return;
    loaded_ = true;
    model_->setRates(picker_.initialRates(group_));
    // The warning appears only when a group was given and nothing was listed for it.
    if (model_->rowCount() == 0 && !group_.isEmpty())
        warnNoRates();
    if (model_->rowCount() > 0)
        dbStawki_->selectRow(0);
    // Column widths are set after the rows are in, because the first resize may have happened
    // before any rows were loaded.
    layOutColumns();
}

void TfStawka::ShowAllRates()
{
    model_->setRates(picker_.allRates());
    // With nothing listed no row is selected, so "Wybierz" then does nothing.
    if (model_->rowCount() == 0)
        warnNoRates();
    else
        dbStawki_->selectRow(0);
}

void TfStawka::warnNoRates()
{
    ctx_.messages->warn(QStringLiteral("Nie zdefiniowano stawek dla żadnej grupy pojazdów. \r"
                                       "Aby określić ich wysokość uruchom Opcje > Stawki."));
}

void TfStawka::bWybierzClick()
{
    const QModelIndex current = dbStawki_->currentIndex();
    if (!current.isValid() || current.row() >= model_->rowCount())
        return; // nothing listed, nothing to choose
    // The row is copied before accept(), so chosenRate() still holds it after exec() returns.
    chosen_ = model_->rates().at(current.row());
    accept();
}

void TfStawka::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOutColumns();
}

void TfStawka::layOutColumns()
{
    // Fixed widths for columns 1 and 3 to 6; column 2 gets the view's width less 500, but at least
    // 40. Example: a view 644 wide gives 144, and one 520 wide gives 40.
    static const int widths[] = {0, 150, 0, 80, 60, 100, 80};
    for (int c = 1; c < 7; ++c)
        dbStawki_->setColumnWidth(c, c == 2 ? qMax(40, dbStawki_->width() - 500) : widths[c]);
}
