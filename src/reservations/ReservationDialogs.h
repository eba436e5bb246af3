#pragma once

#include <QDate>
#include <QDialog>
#include <QList>

struct AppContext;
class Messages;
class OptionalDateEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;

// Picks the client of a new reservation.
class TfRezerwacjeKlient : public QDialog {
    Q_OBJECT
public:
    TfRezerwacjeKlient(AppContext &ctx, QWidget *parent = nullptr);
    // The client chosen; 0 when none.
    int clientId() const;
    void bZatwierdzClick();

    QComboBox *cbKlienci = nullptr;
    QPushButton *bZatwierdz = nullptr;
    QPushButton *bAnuluj = nullptr;

private:
    Messages &messages_;
    QList<int> ids_; // the client of each entry of the list
};

// The first and last day of a reservation with their half-day marks.
class TfRezerwacjeDaty : public QDialog {
    Q_OBJECT
public:
    TfRezerwacjeDaty(const QDate &preset, QWidget *parent = nullptr);

    QDateEdit *deOD = nullptr;
    QCheckBox *cbODRano = nullptr;
    QDateEdit *deDo = nullptr;
    QCheckBox *cbDORano = nullptr;
    QPushButton *bZatwierdz = nullptr;
    QPushButton *bAnuluj = nullptr;

private:
    void deDoChange();
};

// The day from which the week is shown.
class TfRezerwacjeInit : public QDialog {
    Q_OBJECT
public:
    TfRezerwacjeInit(AppContext &ctx, QWidget *parent = nullptr);
    QDate date() const;
    void bOKClick();

    OptionalDateEdit *deDzis = nullptr;
    QPushButton *bOK = nullptr;
    QPushButton *bAnuluj = nullptr;

private:
    Messages &messages_;
};
