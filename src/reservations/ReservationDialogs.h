#pragma once

#include <QDate>
#include <QDialog>
#include <QList>

struct AppContext;
class Database;
class Messages;
class DateBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// Picks the client of a reservation. Each entry shows the client's number beside the name; the
// search box narrows the list to the entries holding its text (a number or a part of a name).
// The entries are read a page at a time as the list is scrolled.
class TfRezerwacjeKlient : public QDialog {
    Q_OBJECT
public:
    // `proposed` is chosen at first (the client of the reservation being changed); 0 for none.
    TfRezerwacjeKlient(AppContext &ctx, QWidget *parent = nullptr, int proposed = 0);
    // The client chosen; 0 when none.
    int clientId() const;
    void bZatwierdzClick();

    QLineEdit *eSzukaj = nullptr;
    QComboBox *cbKlienci = nullptr;
    QPushButton *bZatwierdz = nullptr;
    QPushButton *bAnuluj = nullptr;

private:
    void search(const QString &text);
    void choose(int clientId);

    Messages &messages_;
    Database &db_;
};

// The first and last day of a reservation with their half-day marks.
class TfRezerwacjeDaty : public QDialog {
    Q_OBJECT
public:
    TfRezerwacjeDaty(AppContext &ctx, const QDate &preset, QWidget *parent = nullptr);
    void bZatwierdzClick();

    DateBox *deOD = nullptr;
    QCheckBox *cbODRano = nullptr;
    DateBox *deDo = nullptr;
    QCheckBox *cbDORano = nullptr;
    QPushButton *bZatwierdz = nullptr;
    QPushButton *bAnuluj = nullptr;

private:
    void deDoChange();
    Messages &messages_;
};

// The day from which the week is shown.
class TfRezerwacjeInit : public QDialog {
    Q_OBJECT
public:
    TfRezerwacjeInit(AppContext &ctx, QWidget *parent = nullptr);
    QDate date() const;
    void bOKClick();

    DateBox *deDzis = nullptr;
    QPushButton *bOK = nullptr;
    QPushButton *bAnuluj = nullptr;

private:
    Messages &messages_;
};
