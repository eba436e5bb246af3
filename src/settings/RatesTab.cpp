/*
 * Builds the rate tab: a grid over the shared RateFeeEditor, six entry boxes, and add and remove
 * buttons. Typed values go through the editor's submitRate, and after each change the model is
 * refreshed. Double-clicking a row starts a change, which sets the add button's text to "Zmień"
 * until a submit, a reset or a load puts it back. Removing a row asks the window to reset the
 * entry fields of every tab.
 */
#include "settings/RatesTab.h"

#include "data/AppContext.h"
#include "platform/Messages.h"
#include "platform/widgets/ColumnFitter.h"
#include "settings/LeaveCheck.h"
#include "settings/PriceListModel.h"
#include "settings/RateFeeEditor.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Creates an edit box owned by parent and gives it an object name.
QLineEdit *field(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

RatesTab::RatesTab(AppContext &ctx, RateFeeEditor &editor, QWidget *parent)
        : SettingsTab(parent), ctx_(ctx), editor_(editor)
{
    setObjectName(QStringLiteral("ratesTab"));

    sgStawki_ = new QTableView(this);
    sgStawki_->setObjectName(QStringLiteral("sgStawki"));
    sgStawki_->setToolTip(QStringLiteral("Kliknij dwukrotnie aby zmienić dane"));
    model_ = new PriceListModel(editor_, PriceListModel::Kind::Rates, this);
    model_->attachTo(sgStawki_);
    // Column 0 is the hidden marker column, so widths start at column 1: 150 for the group and 100
    // for each of columns 2 to 6. The lambda ignores its int argument.
    ColumnFitter::install(
        sgStawki_,
        [this](int) {
            sgStawki_->setColumnWidth(1, 150);
            for (int c = 2; c <= 6; ++c)
                sgStawki_->setColumnWidth(c, 100);
        },
        ColumnFitter::Measure::WholeGrid);

    eGrupa_ = field(this, "eGrupa");
    // Sixteen characters is the same cap the textEdited handler applies with left(16).
    eGrupa_->setMaxLength(16);
    eCzas_ = field(this, "eCzas");
    eStawka_ = field(this, "eStawka");
    eKaucja_ = field(this, "eKaucja");
    eLimit_ = field(this, "eLimit");
    ePonadLimit_ = field(this, "ePonadLimit");
    for (QLineEdit *e : {eStawka_, eKaucja_, eLimit_, ePonadLimit_})
        e->setAlignment(Qt::AlignRight);

    // Groups are kept in capitals so that they match the vehicles' groups as typed.
    connect(eGrupa_, &QLineEdit::textEdited, this, [this](const QString &text) {
        // toUpper can lengthen text (ß becomes SS), so left(16) keeps the result within the box's
        // maximum. textEdited fires only on user edits, so the setText below does not trigger this
        // handler again. The cursor is clamped to the new length.
        const QString upper = text.toUpper().left(16);
        if (upper != text) {
            const int pos = eGrupa_->cursorPosition();
            eGrupa_->setText(upper);
            eGrupa_->setCursorPosition(qMin(pos, int(upper.size())));
        }
    });

    const QString money = QStringLiteral("0,00");
    // Each money or limit box is checked with the same normalizer that submitRate applies, and has
    // its reset text.
    checks_ = {new LeaveCheck(eStawka_, &RateFeeEditor::normalizedMoney, money, ctx_),
               new LeaveCheck(eKaucja_, &RateFeeEditor::normalizedMoney, money, ctx_),
               new LeaveCheck(eLimit_, &RateFeeEditor::normalizedLimit, QStringLiteral("0"), ctx_),
               new LeaveCheck(ePonadLimit_, &RateFeeEditor::normalizedMoney, money, ctx_)};

    bDodaj_ = new QPushButton(QStringLiteral("Dodaj"), this);
    bDodaj_->setObjectName(QStringLiteral("bDodaj"));
    bUsun_ = new QPushButton(QStringLiteral("Usuń"), this);
    bUsun_->setObjectName(QStringLiteral("bUsun"));
    // With auto-default off, Enter in an edit box does not press these buttons.
    for (QPushButton *b : {bDodaj_, bUsun_})
        b->setAutoDefault(false);

    auto *fields = new QGridLayout;
    // Each field pair takes two grid columns: label and field (1, 1) go to columns 2 and 3. The
    // buddy lets the label's mnemonic focus the field.
    auto addField = [&](int row, int col, const QString &label, QLineEdit *edit) {
        auto *l = new QLabel(label, this);
        l->setBuddy(edit);
        fields->addWidget(l, row, col * 2);
        fields->addWidget(edit, row, col * 2 + 1);
    };
    addField(0, 0, QStringLiteral("Grupa:"), eGrupa_);
    addField(0, 1, QStringLiteral("Czas:"), eCzas_);
    addField(1, 0, QStringLiteral("Stawka za dobę:"), eStawka_);
    addField(1, 1, QStringLiteral("Kaucja:"), eKaucja_);
    addField(2, 0, QStringLiteral("Limit km:"), eLimit_);
    addField(2, 1, QStringLiteral("Zł za km ponad limit:"), ePonadLimit_);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bDodaj_);
    buttons->addWidget(bUsun_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sgStawki_, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(bDodaj_, &QPushButton::clicked, this, &RatesTab::bDodajClick);
    connect(bUsun_, &QPushButton::clicked, this, &RatesTab::bUsunClick);
    connect(sgStawki_, &QTableView::doubleClicked, this, &RatesTab::sgStawkiDblClick);

    resetEntries();
}

QString RatesTab::caption() const
{
    return QStringLiteral("Stawki za wypożyczenie");
}

void RatesTab::resetEntries()
{
    eGrupa_->clear();
    eCzas_->clear();
    eStawka_->setText(QStringLiteral("0,00"));
    eKaucja_->setText(QStringLiteral("0,00"));
    eLimit_->setText(QStringLiteral("0"));
    ePonadLimit_->setText(QStringLiteral("0,00"));
    // Ends any pending row change, so the next submit adds a new row.
    editor_.endRateChange();
    bDodaj_->setText(QStringLiteral("Dodaj"));
}

void RatesTab::load()
{
    // loadRates also drops a pending change, so the button text goes back to "Dodaj". The typed
    // fields are kept here; resetting them is the job of resetEntries.
    editor_.loadRates(*ctx_.db);
    model_->refresh();
    bDodaj_->setText(QStringLiteral("Dodaj"));
}

bool RatesTab::save()
{
    return editor_.saveRates(*ctx_.db);
}

RateEntry RatesTab::typedEntry() const
{
    return {eGrupa_->text(), eCzas_->text(), eStawka_->text(), eKaucja_->text(), eLimit_->text(), ePonadLimit_->text()};
}

void RatesTab::bDodajClick()
{
    // A click that did not take the focus has not checked the box being typed in.
    for (LeaveCheck *c : checks_)
        if (!c->checkUnlessEmpty())
            return;
    // Read before submitting, because submitRate clears the pending change.
    const int changedRow = editor_.changingRate().value_or(-1);
    const auto outcome = editor_.submitRate(typedEntry());
    if (outcome != RateFeeEditor::Outcome::Added && outcome != RateFeeEditor::Outcome::Changed) {
        ctx_.messages->warn(RateFeeEditor::rateMessage(outcome));
        return;
    }
    model_->refresh();
    bDodaj_->setText(QStringLiteral("Dodaj"));
    // An added row is always last. With 3 rates, adding one selects row 3, and a change reselects
    // the row that was edited.
    selectRow(outcome == RateFeeEditor::Outcome::Added ? int(editor_.rates().size()) - 1 : changedRow);
}

void RatesTab::bUsunClick()
{
    const QModelIndexList selected = sgStawki_->selectionModel()->selectedRows();
    // A selection on the placeholder row, at or past dataRows, has no rate to remove.
    if (selected.isEmpty() || selected.first().row() >= model_->dataRows())
        return;
    const int row = selected.first().row();
    editor_.removeRate(row);
    model_->refresh();
    // The removal also clears this tab's entries through the window, ending any change in
    // progress.
    emit entriesResetRequested();
    // The next row moves up into the removed position. Removing row 2 of 3 selects the new row 1.
    // Removing the only row gives -1, which selectRow ignores.
    selectRow(qMin(row, model_->dataRows() - 1));
}

void RatesTab::sgStawkiDblClick(const QModelIndex &index)
{
    const auto entry = editor_.beginRateChange(index.row());
    if (!entry)
        return; // the empty row holds nothing to change
    eGrupa_->setText(entry->group);
    eCzas_->setText(entry->period);
    eStawka_->setText(entry->price);
    eKaucja_->setText(entry->deposit);
    eLimit_->setText(entry->limit);
    ePonadLimit_->setText(entry->overLimit);
    bDodaj_->setText(QStringLiteral("Zmień"));
}

void RatesTab::selectRow(int row)
{
    // Ignores negative rows and the placeholder row.
    if (row >= 0 && row < model_->dataRows())
        sgStawki_->selectRow(row);
}
