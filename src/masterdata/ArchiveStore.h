#pragma once

#include "data/Money.h"
#include "masterdata/KeysetPages.h"
#include "platform/report/Report.h"

#include <QString>

class Database;

// The header of an archive: a client's number, name, company and transaction count, or a
// vehicle's number, registration, make and model.
struct ArchiveHeader {
    QString nr;
    QString name;    // client's name; vehicle's registration number
    QString company; // client's company; car's make (empty for a trailer)
    QString model;   // vehicle's model
    qint64 transactions = 0;
};

// The rental history of one client or one vehicle. Nothing here writes.
class ArchiveStore {
public:
    explicit ArchiveStore(Database &db) : db_(db) {}

    ArchiveHeader client(int clientId) const;
    ArchiveHeader vehicle(bool isCar, int vehicleId) const;

    // Every rental of the client, open ones included, newest rental first. Columns ID (vehicle),
    // NR, TYP ("s" car, "p" trailer), MODEL, W_DATA_OD, W_DATA_ZWROTU, W_WPLATA (grosze).
    report::Rows clientRentals(int clientId) const;
    // The same rows page by page, for the window (read with KeysetPages::readRows).
    KeysetPages clientRentalPages(int clientId, int pageSize = 200) const;
    // The returned rentals of the vehicle, latest return first. Columns K_ID, K_NR, KLIENT
    // ("name, company"), W_DATA_OD, W_DATA_ZWROTU, W_WPLATA, W_ID.
    report::Rows vehicleRentals(bool isCar, int vehicleId) const;
    KeysetPages vehicleRentalPages(bool isCar, int vehicleId, int pageSize = 200) const;

private:
    Database &db_;
};
