#pragma once

#include <QAbstractTableModel>

class QTableView;
class RateFeeEditor;

// The rates or the fees of the editor as a grid: the marker in the hidden column 0, then the
// texts. With no rows the grid shows one empty row.
class PriceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind { Rates, Fees };

    PriceListModel(const RateFeeEditor &editor, Kind kind, QObject *parent = nullptr);

    // Shows the model in a grid: whole-row selection, read-only, the id column hidden.
    void attachTo(QTableView *view);
    // Call after the editor's list changed.
    void refresh();
    int dataRows() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString text(int row, int column) const;

    const RateFeeEditor &editor_;
    Kind kind_;
};
