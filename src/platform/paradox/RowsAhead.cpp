/*
 * Runs Table::read on a worker thread into three reusable batches of 512 rows, which move between
 * a free queue and a ready queue under one mutex and condition variable. The worker takes a free
 * batch, fills it and queues it as ready; next() hands out rows from the current batch and, when
 * it is used up, returns it to the free queue and waits for the next ready one. A batch marked
 * last ends the stream, carrying the read error if there was one.
 */
#include "platform/paradox/RowsAhead.h"

namespace paradox {

RowsAhead::RowsAhead(Table &table) : table_(table)
{
    for (Batch &b : batches_) {
        b.rows.resize(kBatchRows);
        free_.push_back(&b);
    }
    // Started only after every batch is in free_.
    thread_ = std::thread([this] { readAll(); });
}

RowsAhead::~RowsAhead()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // A worker waiting for a free batch wakes and returns; one in the middle of a batch
        // finishes it first.
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void RowsAhead::readAll()
{
    int row = 0;
    const int rows = table_.rowCount();
    bool last = false;
    while (!last) {
        Batch *b = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || !free_.empty(); });
            if (stop_)
                return;
            b = free_.front();
            free_.pop_front();
        }
        b->count = 0;
        b->error.clear();
        while (b->count < kBatchRows && row < rows) {
            if (!table_.read(row, &b->rows[b->count], &b->error))
                break;
            ++b->count;
            ++row;
        }
        // 1200 rows give batches of 512, 512 and 176, the third marked last; after an error the
        // rows read before it are still handed out.
        last = row >= rows || !b->error.isEmpty();
        b->last = last;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ready_.push_back(b);
        }
        changed_.notify_all();
    }
}

const QVector<Value> *RowsAhead::next(QString *error)
{
    // Loops because a last batch may hold no rows.
    while (current_ == nullptr || at_ >= current_->count) {
        if (current_ != nullptr && current_->last) {
            if (!current_->error.isEmpty())
                *error = current_->error;
            return nullptr;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        if (current_ != nullptr) {
            free_.push_back(current_);
            changed_.notify_all();
        }
        changed_.wait(lock, [this] { return !ready_.empty(); });
        current_ = ready_.front();
        ready_.pop_front();
        at_ = 0;
    }
    return &current_->rows[at_++];
}

} // namespace paradox
