#pragma once

#include "data/Money.h"
#include "masterdata/KeysetPages.h"
#include "masterdata/RowsModel.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// One car or trailer row. Plain text columns are kept by column name; the group, the number,
// the odometer (cars), the brake (trailers), the takings, the notes and the dates apart.
struct VehicleRecord {
    int id = 0;
    QString nr;
    QString grupa;
    QHash<QString, QString> texts; // column name -> text
    QHash<QString, QDate> dates;   // column name -> date; invalid = NULL
    double licznik = 0.0;          // cars only
    bool hamulec = false;          // trailers only
    Money wplywy;
    QString uwagi;
    bool aktualny = true;

    QString text(const QString &column) const { return texts.value(column); }
    QDate date(const QString &column) const { return dates.value(column); }
};

// The car register (table auto) or the trailer register (table przyczep). The two are twins;
// where they differ the kind decides.
class VehicleStore {
public:
    enum class Kind { Car, Trailer };
    VehicleStore(Database &db, Kind kind) : db_(db), kind_(kind) {}

    Kind kind() const { return kind_; }
    bool isCar() const { return kind_ == Kind::Car; }
    // Plain text columns in table order, and the five date columns (AC, OC, BTP, ZK, extra).
    QStringList textColumns() const;
    QStringList dateColumns() const;
    QString column(const char *suffix) const; // "nr" -> "a_nr" or "p_nr"

    // Cars: one above the highest number of any car. Trailers: one above the highest number
    // of the current trailers. "00000001" when there is none.
    QString NextFreeNr();
    bool isNumberTaken(const QString &nr);
    // Whether a current vehicle carries the registration number (letters in either case).
    bool isRegistrationTaken(const QString &registration);
    // Groups of the current rates, in Polish order.
    QStringList rateGroups();

    std::optional<VehicleRecord> load(int id);
    int insert(const VehicleRecord &record); // the new id, 0 when refused
    bool update(const VehicleRecord &record);
    bool markNotCurrent(int id);

    // The list window's grid. Cars: id, number, group, registration, "model make".
    // Trailers: id, number, group, registration, model.
    QSqlQuery listRows();
    // The same rows page by page, by id.
    KeysetPages listPages(int pageSize = 200);
    static QStringList listTitles(Kind kind);
    // The pick list in Polish order: "make model nr rejestr.:REG" or "model nr rejestr.:REG".
    QVector<PickItem> pickList();
    // Its entries as the engine gives them, unsorted, and the same put in Polish order.
    PickRows pickRows();
    static QVector<PickItem> pickList(const PickRows &rows);
    QString numberOf(int id);
    // Whether the vehicle has an open rental.
    bool isOut(int id);
    int findCurrentByNumber(const QString &nr);

private:
    QString table() const { return isCar() ? QStringLiteral("auto") : QStringLiteral("przyczep"); }
    QVariantList valuesOf(const VehicleRecord &r) const;
    QStringList writtenColumns() const;

    Database &db_;
    Kind kind_;
};
