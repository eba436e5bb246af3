/*
 * Builds a TestProgram database with hand-made client, car, trailer and rental rows, and drives
 * widgets the way an operator would. It leaves boxes with Tab, types keys, and acts on dialogs
 * opened with exec. Each register helper also raises the matching id counter, so rows the program
 * adds later take ids after the hand-made ones.
 */
#pragma once

#include "support/TestProgram.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <functional>

// A database with a few hand-made register rows, and ways to drive the windows.
struct Registers {
    TestProgram p;

    // Keeps the id counter above the rows made by hand, as the program's own inserts would.
    void counterAfter(const char *name, int id)
    {
        // The upsert keeps the larger of the stored and the new next id, so rows added out of
        // order never lower it. For id 5 the counter becomes at least 6.
        p.exec("INSERT INTO LICZNIK (TABELA, NEXTID) VALUES (?, ?) ON CONFLICT (TABELA) DO UPDATE SET NEXTID = "
               "CASE WHEN LICZNIK.NEXTID > excluded.NEXTID THEN LICZNIK.NEXTID ELSE excluded.NEXTID END",
               {name, id + 1});
    }

    void client(int id, const QString &nr, const QString &name, bool current = true, qint64 saldo = 0,
                const QString &firma = {}, const QString &nip = {})
    {
        // Discount and transaction count are stored as 0, and current false stores the client as
        // not current.
        p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_firma, k_nip, k_saldo, k_rabat, k_ilosc_trans, k_aktualny) "
               "VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?)",
               {id, nr, name, firma, nip, saldo, current ? 1 : 0});
        counterAfter("KLIENT", id);
    }
    void car(int id, const QString &nr, const QString &reg = {}, bool current = true)
    {
        // Every car is a Fiat Panda with the VIN text 'VIN', so pick-list entries differ only by
        // registration.
        p.exec("INSERT INTO auto (a_id, a_nr, a_marka, a_model, a_nr_rej, a_nr_vin, a_licznik, a_wplywy, a_aktualny) "
               "VALUES (?, ?, 'Fiat', 'Panda', ?, 'VIN', 0, 0, ?)",
               {id, nr, reg, current ? 1 : 0});
        counterAfter("AUTO", id);
    }
    void trailer(int id, const QString &nr, bool brake = false, bool current = true)
    {
        // The registration is built from the id, so trailer 3 gets WX3.
        p.exec("INSERT INTO przyczep (p_id, p_nr, p_model, p_nr_rej, p_hamulec, p_wplywy, p_aktualny) "
               "VALUES (?, ?, 'Niewiadów', ?, ?, 0, ?)",
               {id, nr, QString("WX%1").arg(id), brake ? 1 : 0, current ? 1 : 0});
        counterAfter("PRZYCZEPA", id);
    }
    void openRental(int id, int client, int vehicle, bool isCar)
    {
        // Each rental adds a rate with its own id, so ids must differ between calls. The rental is
        // stored as not returned.
        p.exec("INSERT INTO stawka (s_id, s_grupa, s_okres, s_kwota, s_aktualny) VALUES (?, 'A', 'doba', 10000, 1)",
               {id});
        p.exec("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_s_id, w_kaucja, w_data_od, w_data_do, "
               "w_zwrocono) VALUES (?, ?, ?, ?, ?, 0, '2025-05-17', '2025-05-20', 0)",
               {id, client, vehicle, isCar ? 1 : 0, id});
    }
};

// The operator leaves a box with the Tab key.
inline void leave(QWidget *box)
{
    // The focus-out event is sent straight to the box without moving the focus, so the box's
    // leaving check runs even in a window never shown.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Key presses for any text, Polish letters included.
inline void typeKeys(QWidget *box, const QString &text)
{
    for (const QChar c : text) {
        // Key_unknown with the character as the event's text lets any letter be typed, since most
        // Polish letters have no key code of their own.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

inline void typeInto(QLineEdit *box, const QString &text)
{
    box->setText(text);
    leave(box);
}

// Runs the step on the next modal window that opens (a dialog opened with exec()).
inline void whenModal(std::function<void(QWidget *)> step)
{
    // whenModal must be called before the action that opens the dialog, because exec blocks, and
    // the timer then fires inside the dialog's event loop every 5 ms. The timer is stopped and
    // scheduled for deletion before step runs, so step runs for one window only. If no modal
    // window ever opens, it keeps polling.
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            step(w);
        }
    });
    poll->start();
}
