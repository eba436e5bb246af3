#pragma once

#include "data/Database.h"
#include "data/Money.h"
#include "masterdata/KeysetPages.h"
#include "masterdata/RowsModel.h"

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

class Database;
class RowCursor;

// One client row as the dialog and the lists see it.
struct ClientRecord {
    int id = 0;
    QString nr, firma, nazwa, adres, kod, miasto, nip, telefon, nrPJ, organPJ, nrDO, organDO;
    Money saldo;
    QDate ostWyp; // invalid = NULL
    qint64 iloscTrans = 0;
    double rabat = 0.0; // a fraction: 0.15 is 15 %
    QString pesel;
    bool aktualny = true;
};

// The client register: every statement on the table klient.
class ClientStore {
public:
    explicit ClientStore(Database &db) : db_(db) {}

    // One above the highest number of any client, current or not; "00000001" for none.
    QString NextFreeNr();
    // Whether a current client holds the number.
    bool isNumberTaken(const QString &nr);

    std::optional<ClientRecord> load(int id);
    // Stores a new, current client under a new id; returns the id, 0 when refused.
    int insert(const ClientRecord &record);
    bool update(const ClientRecord &record);
    bool markNotCurrent(int id);

    // The list window's grid: id, number, name of the current clients. The company text
    // matches a part of the company or of the name, the NIP text a part of the tax number;
    // letters a to z match either case, other characters as typed. Empty texts match all.
    QSqlQuery search(const QString &firma = {}, const QString &nip = {});
    // The same rows read as texts, for the list window's tens of thousands of rows.
    RowCursor searchRows(const QString &firma = {}, const QString &nip = {});
    // The statement of both; its values are appended to *values.
    static QString searchStatement(const SqlDialect &dialect, const QString &firma, const QString &nip,
                                   QVariantList *values);
    // The same rows page by page, as the list window shows them.
    KeysetPages searchPages(const QString &firma = {}, const QString &nip = {}, int pageSize = 200);
    // A search text as the search bar turns it: letters a to z in capitals, the rest as typed.
    static QString searchCapitals(const QString &text);
    // The pick list: current clients by name in Polish order (by the stored sort key, which
    // insert and update keep).
    PickRows pickList();
    static QString pickListStatement();
    // The pick list's rows page by page, as the box shows them.
    KeysetPages pickPages(int pageSize = 200);
    // The current client with the number, or 0.
    int findCurrentByNumber(const QString &nr);

    // A counter every write of a client's row through this store raises inside its own
    // transaction (insert, update, no longer current): a desk reads it in one cheap statement to
    // learn whether any desk changed the clients since it last looked. 0 while none was written.
    qint64 changeMarker();

private:
    void bumpChangeMarker();
    // The search without its order.
    static QString searchSelect(const SqlDialect &dialect, const QString &firma, const QString &nip,
                                QVariantList *values);

    Database &db_;
};
