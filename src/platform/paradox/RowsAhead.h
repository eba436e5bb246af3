#pragma once

#include "platform/paradox/ParadoxTable.h"

#include <QString>
#include <QVector>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace paradox {

// A table's rows read ahead on a thread of their own, a batch at a time, while the caller
// converts and writes the rows before them: reading the file and writing the database take their
// turns on two cores instead of one. Only a few batches are ever held, so a table of any size
// costs the same memory. The table is read by this thread alone until the reader is destroyed.
class RowsAhead {
public:
    explicit RowsAhead(Table &table);
    ~RowsAhead();
    RowsAhead(const RowsAhead &) = delete;
    RowsAhead &operator=(const RowsAhead &) = delete;

    // The next row's values, valid until the next call; nullptr after the last row or when a row
    // cannot be read (*error then says why, as Table::read does).
    const QVector<Value> *next(QString *error);

private:
    struct Batch {
        QVector<QVector<Value>> rows; // kept between batches, so the values' buffers are reused
        int count = 0;
        bool last = false;
        QString error;
    };
    static constexpr int kBatchRows = 512;
    static constexpr int kBatches = 3;

    void readAll();

    Table &table_;
    Batch batches_[kBatches];
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch *> free_;
    std::deque<Batch *> ready_;
    bool stop_ = false;
    Batch *current_ = nullptr;
    int at_ = 0;
    std::thread thread_;
};

} // namespace paradox
