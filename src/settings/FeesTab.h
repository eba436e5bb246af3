/*
 * Declares the "Dodatkowe opłaty" settings tab: a table of fees served by a PriceListModel over
 * the shared RateFeeEditor, title and amount boxes with a LeaveCheck on the amount, and add and
 * remove buttons. The tab keeps references to the context and the editor, so both must outlive it.
 */
#pragma once

#include "settings/SettingsTab.h"

class LeaveCheck;
struct AppContext;
class PriceListModel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;
class RateFeeEditor;

// "Dodatkowe opłaty": the fee grid and the fields a fee is typed into.
class FeesTab : public SettingsTab {
    Q_OBJECT
public:
    FeesTab(AppContext &ctx, RateFeeEditor &editor, QWidget *parent = nullptr);

    QString caption() const override;
    void resetEntries() override;
    void load() override;
    bool save() override;

private:
    void bDodajOplateClick();
    void bUsunOplateClick();
    void sgOplatyDblClick(const QModelIndex &index);
    void selectRow(int row);

    AppContext &ctx_;
    RateFeeEditor &editor_;
    PriceListModel *model_;
    QTableView *sgOplaty_;
    QLineEdit *eTytul_;
    QLineEdit *eKwota_;
    LeaveCheck *kwotaCheck_;
    QPushButton *bDodajOplate_;
    QPushButton *bUsunOplate_;
};
