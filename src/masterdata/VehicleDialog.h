#pragma once

#include "masterdata/VehicleStore.h"

#include <QDialog>
#include <QHash>

struct AppContext;
class DateBox;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The car dialog "Dane samochodu" and the trailer dialog "Dane przyczepy". Like the client
// dialog it checks and proposes but never writes; the opener stores record() after OK.
class VehicleDialog : public QDialog {
    Q_OBJECT
public:
    VehicleDialog(AppContext &ctx, VehicleStore::Kind kind, QWidget *parent = nullptr);

    void setRecordId(int id) { recordId_ = id; }
    int RecordId() const { return recordId_; }
    QString LoadedNr() const { return loadedNr_; }
    QString Uwagi() const { return uwagi_; }
    void setUwagi(const QString &text) { uwagi_ = text; }

    // Fills the boxes for RecordId; runs once when the dialog is first shown.
    void prepare();
    void ClearFields();
    void FillGrupy();
    VehicleRecord record() const;

    void eNrExit();
    void eNrRejExit();
    void eLicznikExit();
    void eWplywyExit();
    void bUwagiClick();
    void bZapiszClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *box(const QString &name) const;
    bool isCar() const { return store_.isCar(); }

    AppContext &ctx_;
    VehicleStore store_;
    int recordId_ = 0;
    QString loadedNr_;
    QString uwagi_;
    bool prepared_ = false;
    QHash<QString, QLineEdit *> textBoxes_; // column -> box
    QHash<QString, DateBox *> dateBoxes_;   // column -> box
    QComboBox *cbGrupa_ = nullptr;
    QCheckBox *cbHamulec_ = nullptr;
};

class TfAuto : public VehicleDialog {
    Q_OBJECT
public:
    explicit TfAuto(AppContext &ctx, QWidget *parent = nullptr) : VehicleDialog(ctx, VehicleStore::Kind::Car, parent) {}
};

class TfPrzyczepa : public VehicleDialog {
    Q_OBJECT
public:
    explicit TfPrzyczepa(AppContext &ctx, QWidget *parent = nullptr)
            : VehicleDialog(ctx, VehicleStore::Kind::Trailer, parent)
    {}
};
