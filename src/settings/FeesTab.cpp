/*
 * A settings tab listing extra fees, with title and amount fields to add or change one. The fee
 * list lives in RateFeeEditor, which PriceListModel also reads; the tab forwards each edit to the
 * editor and then refreshes the model. Double-clicking a row starts a change in the editor and
 * fills the fields, so the button reads "Zmień" and submitFee changes that row; resetEntries ends
 * the change. load and save hand the database to the editor.
 */
#include "settings/FeesTab.h"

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

FeesTab::FeesTab(AppContext &ctx, RateFeeEditor &editor, QWidget *parent)
        : SettingsTab(parent), ctx_(ctx), editor_(editor)
{
    setObjectName(QStringLiteral("feesTab"));

    sgOplaty_ = new QTableView(this);
    sgOplaty_->setObjectName(QStringLiteral("sgOplaty"));
    sgOplaty_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgOplaty_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    model_ = new PriceListModel(editor_, PriceListModel::Kind::Fees, this);
    model_->attachTo(sgOplaty_);
    ColumnFitter::install(
        sgOplaty_,
        [this](int width) {
            // Column 2 is fixed at 100, and column 1 takes the rest less 110, never under 20. A
            // width of 500 gives 390 and 100.
            sgOplaty_->setColumnWidth(1, qMax(20, width - 110));
            sgOplaty_->setColumnWidth(2, 100);
        },
        ColumnFitter::Measure::WholeGrid);

    eTytul_ = new QLineEdit(this);
    eTytul_->setObjectName(QStringLiteral("eTytul"));
    eKwota_ = new QLineEdit(this);
    eKwota_->setObjectName(QStringLiteral("eKwota"));
    eKwota_->setAlignment(Qt::AlignRight);
    // The amount field is checked through RateFeeEditor::normalizedMoney.
    kwotaCheck_ = new LeaveCheck(eKwota_, &RateFeeEditor::normalizedMoney, QStringLiteral("0,00"), ctx_);

    bDodajOplate_ = new QPushButton(QStringLiteral("Dodaj"), this);
    bDodajOplate_->setObjectName(QStringLiteral("bDodajOplate"));
    bUsunOplate_ = new QPushButton(QStringLiteral("Usuń"), this);
    bUsunOplate_->setObjectName(QStringLiteral("bUsunOplate"));
    for (QPushButton *b : {bDodajOplate_, bUsunOplate_})
        b->setAutoDefault(false);

    auto *fields = new QGridLayout;
    auto *lTytul = new QLabel(QStringLiteral("Tytuł:"), this);
    lTytul->setBuddy(eTytul_);
    auto *lKwota = new QLabel(QStringLiteral("Kwota:"), this);
    lKwota->setBuddy(eKwota_);
    fields->addWidget(lTytul, 0, 0);
    fields->addWidget(eTytul_, 0, 1);
    fields->addWidget(lKwota, 0, 2);
    fields->addWidget(eKwota_, 0, 3);
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bDodajOplate_);
    buttons->addWidget(bUsunOplate_);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sgOplaty_, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(bDodajOplate_, &QPushButton::clicked, this, &FeesTab::bDodajOplateClick);
    connect(bUsunOplate_, &QPushButton::clicked, this, &FeesTab::bUsunOplateClick);
    connect(sgOplaty_, &QTableView::doubleClicked, this, &FeesTab::sgOplatyDblClick);

    // Clears the fields and ends any pending change, so the tab starts in add mode.
    resetEntries();
}

QString FeesTab::caption() const
{
    return QStringLiteral("Dodatkowe opłaty");
}

void FeesTab::resetEntries()
{
    eTytul_->clear();
    eKwota_->setText(QStringLiteral("0,00"));
    editor_.endFeeChange();
    bDodajOplate_->setText(QStringLiteral("Dodaj"));
}

void FeesTab::load()
{
    // Reloads fees from the database, then the view. The fields keep their text and only the
    // button text is reset.
    editor_.loadFees(*ctx_.db);
    model_->refresh();
    bDodajOplate_->setText(QStringLiteral("Dodaj"));
}

bool FeesTab::save()
{
    return editor_.saveFees(*ctx_.db);
}

void FeesTab::bDodajOplateClick()
{
    // A click that did not take the focus has not checked the amount being typed.
    if (!kwotaCheck_->checkUnlessEmpty())
        return;
    // Read before submitFee so the changed row is known afterwards; it is -1 when no change is
    // pending.
    const int changedRow = editor_.changingFee().value_or(-1);
    const auto outcome = editor_.submitFee({eTytul_->text(), eKwota_->text()});
    // Any other outcome is shown as its message, leaving the fields and the button as they are.
    if (outcome != RateFeeEditor::Outcome::Added && outcome != RateFeeEditor::Outcome::Changed) {
        ctx_.messages->warn(RateFeeEditor::feeMessage(outcome));
        return;
    }
    model_->refresh();
    bDodajOplate_->setText(QStringLiteral("Dodaj"));
    // A new fee is selected at the end of the list and a changed one at its own row. selectRow
    // ignores -1, and the fields are not cleared here.
    selectRow(outcome == RateFeeEditor::Outcome::Added ? int(editor_.fees().size()) - 1 : changedRow);
}

void FeesTab::bUsunOplateClick()
{
    const QModelIndexList selected = sgOplaty_->selectionModel()->selectedRows();
    // dataRows counts only fee rows, so the empty row shown after them cannot be removed.
    if (selected.isEmpty() || selected.first().row() >= model_->dataRows())
        return;
    const int row = selected.first().row();
    editor_.removeFee(row);
    model_->refresh();
    // The fields are reset through this signal, not by calling resetEntries here.
    emit entriesResetRequested();
    // Selects the row that moved into the removed one's place, or the new last row; removing row 2
    // of 3 selects row 1. When the list becomes empty the row is -1 and nothing is selected.
    selectRow(qMin(row, model_->dataRows() - 1));
}

void FeesTab::sgOplatyDblClick(const QModelIndex &index)
{
    const auto entry = editor_.beginFeeChange(index.row());
    if (!entry)
        return; // the empty row holds nothing to change
    eTytul_->setText(entry->title);
    eKwota_->setText(entry->amount);
    bDodajOplate_->setText(QStringLiteral("Zmień"));
}

void FeesTab::selectRow(int row)
{
    // Rows outside the fee rows, -1 included, are ignored.
    if (row >= 0 && row < model_->dataRows())
        sgOplaty_->selectRow(row);
}
