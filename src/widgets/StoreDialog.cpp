/*
 * A failed store reopens the dialog only when the database reports its connection lost.
 */
#include "widgets/StoreDialog.h"

#include "data/Database.h"

#include <QDialog>

bool execUntilStored(QDialog &dialog, Database &db, const std::function<bool()> &store)
{
    while (dialog.exec() == QDialog::Accepted) {
        if (store())
            return true;
        if (!db.connectionLost())
            return false;
    }
    return false;
}
