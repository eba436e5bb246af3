#include "masterdata/ClientPickList.h"

#include "data/Database.h"
#include "data/SortKey.h"
#include "masterdata/ClientStore.h"
#include "masterdata/PickList.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <optional>
#include <utility>

void ClientPickList::fill(QComboBox *box, Database &db)
{
    ClientStore store(db);
    const qint64 marker = store.changeMarker();
    if (known_ >= 0 && marker == known_ && qobject_cast<PickListModel *>(box->model())) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(-1);
        return;
    }
    PickList::fill(box, store.pickPages(pageSize_));
    // A failed read is no marker: the next fill reads the entries again.
    known_ = db.connectionLost() ? -1 : marker;
}

void ClientPickList::clientWritten(QComboBox *box, Database &db, int clientId)
{
    ClientStore store(db);
    auto *model = qobject_cast<PickListModel *>(box->model());
    // One step on from what was read is this desk's own write, and nobody else's.
    if (known_ < 0 || model == nullptr || store.changeMarker() != known_ + 1) {
        fill(box, db);
        return;
    }
    const std::optional<ClientRecord> client = store.load(clientId);
    if (db.connectionLost()) {
        forget();
        fill(box, db);
        return;
    }
    std::optional<std::pair<QString, QString>> entry;
    if (client && client->aktualny)
        entry = std::pair(client->nazwa, SortKey::polish(client->nazwa));
    const QSignalBlocker block(box);
    model->changeEntry(clientId, entry);
    box->setCurrentIndex(-1);
    ++known_;
}
