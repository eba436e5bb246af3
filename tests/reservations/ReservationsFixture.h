#pragma once

#include "data/Formats.h"
#include "support/TestProgram.h"

#include <QDate>

// Two clients and two cars (numbers in the opposite order of their ids); the week of
// Monday 12.05.2025.
struct BookingOffice {
    TestProgram p;
    static QDate monday() { return QDate(2025, 5, 12); }

    BookingOffice()
    {
        p.exec("INSERT INTO klient (k_id, k_nr, k_nazwa, k_firma, k_aktualny) VALUES "
               "(1, '00000001', 'Nowak Jan', 'Trans', 1), (2, '00000002', 'Żak Ewa', '', 1)");
        p.exec("INSERT INTO auto (a_id, a_nr, a_marka, a_model, a_nr_rej, a_aktualny) VALUES "
               "(1, '00000002', 'Skoda', 'Fabia', 'WA 1', 1), (2, '00000001', 'Fiat', 'Panda', 'WA 2', 1), "
               "(3, '00000003', 'Opel', 'Astra', 'WA 3', 0)");
    }
    // A current reservation of car `vehicle` from monday + fromDay to monday + toDay.
    void reserve(int client, int vehicle, int fromDay, bool fromMorning, int toDay, bool toMorning)
    {
        p.exec("INSERT INTO rezerw VALUES (?, 1, ?, ?, ?, ?, ?, 1)",
               {client, vehicle, fmt::sqlDate(monday().addDays(fromDay)), fmt::sqlDate(monday().addDays(toDay)),
                fromMorning ? 1 : 0, toMorning ? 1 : 0});
    }
    int current() { return p.value("SELECT count(*) FROM rezerw WHERE r_aktualny = 1").toInt(); }
};
