#pragma once

#include "masterdata/KeysetPages.h"
#include "masterdata/RowsModel.h"

class QComboBox;

// The main window's pick lists (clients, cars, trailers): a combo box on a PickListModel,
// set up once so that tens of thousands of entries fill and drop down without a pause.
namespace PickList {

// Replaces the entries; afterwards no entry is chosen.
void fill(QComboBox *box, PickRows rows);
void fill(QComboBox *box, const QVector<PickItem> &items);
// The first page of the pages; the rest are read as the list is scrolled or searched.
void fill(QComboBox *box, KeysetPages pages);
// Chooses the entry carrying the id without emitting the box's change signals; none for an
// id that is not listed.
void selectId(QComboBox *box, int id);
// The chosen entry's id, 0 when none is chosen.
int selectedId(const QComboBox *box);

} // namespace PickList
