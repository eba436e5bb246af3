/*
 * Declares the rate tab. It edits the RateFeeEditor it is given by reference, so all of its edits
 * stay in that shared editor until the window saves.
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
struct RateEntry;

// "Stawki za wypożyczenie": the rate grid and the fields a rate is typed into.
class RatesTab : public SettingsTab {
    Q_OBJECT
public:
    RatesTab(AppContext &ctx, RateFeeEditor &editor, QWidget *parent = nullptr);

    QString caption() const override;
    void resetEntries() override;
    void load() override;
    bool save() override;

private:
    void bDodajClick();
    void bUsunClick();
    void sgStawkiDblClick(const QModelIndex &index);
    RateEntry typedEntry() const;
    void selectRow(int row);

    AppContext &ctx_;
    RateFeeEditor &editor_;
    PriceListModel *model_;
    QTableView *sgStawki_;
    QLineEdit *eGrupa_;
    QLineEdit *eCzas_;
    QLineEdit *eStawka_;
    QLineEdit *eKaucja_;
    QLineEdit *eLimit_;
    QLineEdit *ePonadLimit_;
    // One check per money or limit box, run before each add or change.
    QList<LeaveCheck *> checks_;
    QPushButton *bDodaj_;
    QPushButton *bUsun_;
};
