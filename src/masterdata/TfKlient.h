#pragma once

#include "masterdata/ClientStore.h"

#include <QDialog>

struct AppContext;
class DateBox;
class QComboBox;
class QLineEdit;

// "Dane klienta": one client typed or changed. It checks its boxes and proposes a number but
// never writes; the opener reads record() after OK and stores it.
class TfKlient : public QDialog {
    Q_OBJECT
public:
    explicit TfKlient(AppContext &ctx, QWidget *parent = nullptr);

    // The client being edited; 0 for a new one. Set before the dialog is shown.
    void setRecordId(int id) { recordId_ = id; }
    int RecordId() const { return recordId_; }
    QString LoadedNr() const { return loadedNr_; }

    // Fills the boxes for RecordId; runs once when the dialog is first shown.
    void prepare();
    void ClearFields();
    // The boxes as a client row (the id is RecordId).
    ClientRecord record() const;

    // Checks run when the focus leaves a box, and "Zapisz".
    void eNrExit();
    void eSaldoExit();
    void eIloscTransExit();
    void cbRabatExit();
    void bZapiszClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *box(const char *name) const;

    AppContext &ctx_;
    ClientStore store_;
    int recordId_ = 0;
    QString loadedNr_;
    bool prepared_ = false;
    QComboBox *cbRabat_ = nullptr;
    DateBox *deOstWyp_ = nullptr;
};
