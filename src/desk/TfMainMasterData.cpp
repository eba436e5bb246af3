// The client, car and trailer panels of the desk.
#include "desk/TfMain.h"

#include "data/Database.h"
#include "data/Formats.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTimer>

namespace {

// Fills a pick list from (id, text) rows in one go; no entry is chosen afterwards.
void fillPickList(QComboBox *box, QSqlQuery q)
{
    auto *model = new QStandardItemModel(box);
    QList<QStandardItem *> items;
    while (q.next()) {
        auto *item = new QStandardItem(q.value(1).toString());
        item->setData(q.value(0).toInt(), Qt::UserRole);
        items.append(item);
    }
    model->insertColumn(0, items);
    box->setModel(model); // the combo box deletes its previous model, which it owns
    box->setCurrentIndex(-1);
}

} // namespace

void TfMain::FillKlienci()
{
    fillPickList(cbKlienci, ctx_.db->OpenQuery(QStringLiteral(
                                "SELECT k_id, k_nazwa FROM klient WHERE k_aktualny = 1 ORDER BY k_nazwa COLLATE PL")));
}

void TfMain::cbKlienciChange()
{
    const int id = selectedClientId();
    if (cbKlienci->currentText().isEmpty() || id == 0)
        return;
    QSqlQuery q = ctx_.db->OpenQuery(QStringLiteral("SELECT k_nr, k_saldo FROM klient WHERE k_id = ?"), {id});
    if (q.next()) {
        eKlientNr->setText(q.value(0).toString());
        setPanelColor(Panel1, Money::fromSql(q.value(1)) < Money() ? debtorColor() : QColor());
    }
    q.finish();
    ClearRentalsGrid();
    showRentals(ActiveRentals::ofClient(*ctx_.db, id));
}

bool TfMain::numberBoxToRegisterNumber(QLineEdit *box)
{
    const auto n = fmt::parseInteger(box->text());
    if (!n) {
        box->clear();
        ctx_.messages->warn(QStringLiteral("Niepoprawna wartość."));
        box->setFocus();
        return false;
    }
    box->setText(fmt::registerNumber(*n));
    return true;
}

void TfMain::eKlientNrExit()
{
    if (eKlientNr->text().isEmpty() || exitCheckRunning_)
        return;
    exitCheckRunning_ = true; // the message box takes the focus; don't check twice
    if (numberBoxToRegisterNumber(eKlientNr)) {
        const QVariant id = ctx_.db->readValue(
            QStringLiteral("SELECT k_id FROM klient WHERE k_nr = ? AND k_aktualny = 1"), {eKlientNr->text()});
        if (!id.isValid()) {
            ctx_.messages->warn(QStringLiteral("Nie istnieje klient o podanym numerze."));
            eKlientNr->clear();
            cbKlienci->setCurrentIndex(-1);
            eKlientNr->setFocus();
        } else {
            selectEntryWithId(cbKlienci, id.toInt());
        }
    }
    exitCheckRunning_ = false;
}

void TfMain::FillAuta()
{
    fillPickList(cbAuta, ctx_.db->OpenQuery(QStringLiteral(
                             "SELECT a_id, a_marka || ' ' || a_model || ' nr rejestr.:' || a_nr_rej marka "
                             "FROM auto WHERE a_aktualny = 1 ORDER BY marka COLLATE PL")));
}

void TfMain::cbAutaChange()
{
    const int id = selectedCarId();
    if (cbAuta->currentText().isEmpty() || id == 0)
        return;
    eAutoNr->setText(ctx_.db->readValue(QStringLiteral("SELECT a_nr FROM auto WHERE a_id = ?"), {id}).toString());
    const bool out = ctx_.db->readValue(QStringLiteral("SELECT 1 FROM wypozycz WHERE w_czy_auto = 1 AND "
                                                       "w_pojazd_id = ? AND w_zwrocono = 0"), {id}).isValid();
    lStatusAuta->setText(out ? QStringLiteral("WYPOŻYCZONY") : QStringLiteral("NA PLACU"));
    setPanelColor(Panel2, out ? vehicleOutColor() : QColor());
}

void TfMain::eAutoNrExit()
{
    if (eAutoNr->text().isEmpty() || exitCheckRunning_)
        return;
    exitCheckRunning_ = true;
    if (numberBoxToRegisterNumber(eAutoNr)) {
        const QVariant id = ctx_.db->readValue(
            QStringLiteral("SELECT a_id FROM auto WHERE a_nr = ? AND a_aktualny = 1"), {eAutoNr->text()});
        if (!id.isValid()) {
            ctx_.messages->warn(QStringLiteral("Nie istnieje samochód o podanym numerze."));
            eAutoNr->clear();
            cbAuta->setCurrentIndex(-1);
            eAutoNr->setFocus();
        } else {
            selectEntryWithId(cbAuta, id.toInt());
        }
    }
    exitCheckRunning_ = false;
}

void TfMain::FillPrzyczepy()
{
    fillPickList(cbPrzyczepy, ctx_.db->OpenQuery(QStringLiteral(
                                  "SELECT p_id, p_model || ' nr rejestr.:' || p_nr_rej model "
                                  "FROM przyczep WHERE p_aktualny = 1 ORDER BY model COLLATE PL")));
}

void TfMain::cbPrzyczepyChange()
{
    const int id = selectedTrailerId();
    if (cbPrzyczepy->currentText().isEmpty() || id == 0)
        return;
    ePrzyczepaNr->setText(
        ctx_.db->readValue(QStringLiteral("SELECT p_nr FROM przyczep WHERE p_id = ?"), {id}).toString());
    const bool out = ctx_.db->readValue(QStringLiteral("SELECT 1 FROM wypozycz WHERE w_czy_auto = 0 AND "
                                                       "w_pojazd_id = ? AND w_zwrocono = 0"), {id}).isValid();
    lStatusPrzyczepy->setText(out ? QStringLiteral("WYPOŻYCZONA") : QStringLiteral("NA PLACU"));
    setPanelColor(Panel3, out ? vehicleOutColor() : QColor());
}

void TfMain::ePrzyczepaNrExit()
{
    if (ePrzyczepaNr->text().isEmpty() || exitCheckRunning_)
        return;
    exitCheckRunning_ = true;
    if (numberBoxToRegisterNumber(ePrzyczepaNr)) {
        const QVariant id = ctx_.db->readValue(
            QStringLiteral("SELECT p_id FROM przyczep WHERE p_nr = ? AND p_aktualny = 1"), {ePrzyczepaNr->text()});
        if (!id.isValid()) {
            ctx_.messages->warn(QStringLiteral("Nie istnieje przyczepa o podanym numerze."));
            ePrzyczepaNr->clear();
            cbPrzyczepy->setCurrentIndex(-1);
            ePrzyczepaNr->setFocus();
        } else {
            selectEntryWithId(cbPrzyczepy, id.toInt());
        }
    }
    exitCheckRunning_ = false;
}
