#pragma once

#include "data/Formats.h"
#include "support/TestProgram.h"

#include <QDate>

// An office with one client (id 1), car 1 "WA 1" and trailer 1 "WB 1", and returned rentals added
// by the tests. Amounts are in grosze.
struct ArrearsOffice {
    TestProgram p;

    explicit ArrearsOffice(qint64 balance = 0)
    {
        addClient(1, "Nowak Jan", "Transport", balance);
        p.exec("INSERT INTO auto (a_id, a_nr, a_marka, a_model, a_nr_rej, a_aktualny) "
               "VALUES (1, '00000001', 'Skoda', 'Fabia', 'WA 1', 1)");
        p.exec("INSERT INTO przyczep (p_id, p_nr, p_model, p_nr_rej, p_aktualny) VALUES (1, '00000001', 'Neptun', 'WB "
               "1', 1)");
    }
    void addClient(int id, const QString &name, const QString &company, qint64 balance = 0)
    {
        p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_firma, k_saldo, k_aktualny) VALUES (?, ?, ?, ?, ?, 1)",
               {id, fmt::registerNumber(id), name, company, balance});
    }
    // A rental with contract number id/05/2025, returned on the given day of May 2025 unless 0.
    void addRental(int id, qint64 due, qint64 paid, int returnedDay = 10, bool isCar = true, int clientId = 1)
    {
        p.exec("INSERT INTO wypozycz (w_id, w_k_id, w_pojazd_id, w_czy_auto, w_data_od, w_data_zwrotu, w_naleznosc, "
               "w_wplata, w_zwrocono, w_nr_umowy, w_nr_umowy_temp) VALUES (?, ?, 1, ?, '2025-05-01', ?, ?, ?, ?, ?, "
               "'05/2025')",
               {id, clientId, isCar ? 1 : 0, returnedDay ? fmt::sqlDate(QDate(2025, 5, returnedDay)) : QVariant(), due,
                paid, returnedDay ? 1 : 0, id});
    }
    qint64 balance(int clientId = 1)
    {
        return p.value("SELECT k_saldo FROM klient WHERE k_id = ?", {clientId}).toLongLong();
    }
    qint64 paid(int rentalId)
    {
        return p.value("SELECT w_wplata FROM wypozycz WHERE w_id = ?", {rentalId}).toLongLong();
    }
};
