#pragma once

#include "data/Money.h"

#include <QString>

// What renting or returning hands to the document printer besides the rows it reads itself.
struct DocumentValues {
    enum Kind { Contract = 1, ReturnProtocol = 2 };

    int rentalId = 0; // w_id of the rental the document is about
    int documentKind = Contract;
    int days = 0;               // [TERMIN] is the working date plus these days
    Money dailyRate;            // [STAWKA]
    Money pricePerKm;           // [OPLATA ZA KM], per km over the limit
    double kmLimit = 0;         // [LIMIT]
    Money deposit;              // [KAUCJA]
    Money amountByRate;         // [KWOTA ZA NAJEM]
    Money amountForKm;          // [KWOTA ZA KM]
    Money amountToRefund;       // [KWOTA DO ZWROTU]
    Money amountDue;            // [DO ZAPLATY]
    Money paidNow;              // [WPLACONO]
    Money prepayment;           // [PRZEDPLATA]
    Money totalDue;             // [NALEZNOSC LACZNA]
    Money totalPaid;            // [WPLATA LACZNA]; [POZOSTALO DO ZAPLATY] is total due less this
    QString feesText;           // [OPLATY DODATKOWE]
    double discountPercent = 0; // [RABAT], as the discount box shows it
    double chargedDays = 0;     // [ILOSC DNI]: the days charged, a fraction where a return allows one
};
