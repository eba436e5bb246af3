#pragma once

#include <QtGlobal>

class Database;
class QComboBox;

// The desk's client pick list kept up to date without being read again at every turn: the
// entries are read anew only when the clients' change marker says that some desk wrote a client
// since they were read, and a client this desk wrote itself takes his place in the entries
// already read when nothing else changed meanwhile. On a server that is one short statement
// instead of a page of clients each time.
class ClientPickList {
public:
    explicit ClientPickList(int pageSize = 200) : pageSize_(pageSize) {}

    // Fills the box with the current clients; afterwards no entry is chosen.
    void fill(QComboBox *box, Database &db);
    // The next fill reads the entries anew (another database, a restored one).
    void forget() { known_ = -1; }
    // This desk stored the client (added, changed or made no longer current); afterwards no
    // entry is chosen.
    void clientWritten(QComboBox *box, Database &db, int clientId);

private:
    int pageSize_;
    qint64 known_ = -1; // the marker the entries were read at; -1 for none
};
