// The writer thread and its buffers: full buffers go to the writer in order, written ones come
// back to be filled again. A failure drops what is still queued, so the conversion never waits
// for a buffer that is not going to be written.
#include "citation/file_sink.hpp"

#include <algorithm>

namespace citation {

FileSink::FileSink(console::OutputFile& file, std::size_t expected) : file_(file)
{
    TakeFree();
    if (expected >= kEarlyFrom) {
        end_ = start_ + kFirstFill;
        StartWriter();
    }
}

FileSink::~FileSink()
{
    if (!writer_.joinable()) return;
    {
        // Not closed: the output is being given up, and what is queued need not be written.
        std::lock_guard lock(mutex_);
        if (!closed_) Fail(ECANCELED);
        finishing_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void FileSink::WriteOver(const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0 && !closed_) {
        if (at_ == end_) {
            if (start_ != nullptr && error() != 0) {
                at_ = start_;  // nothing more is written: the buffer is filled again and dropped
            } else {
                if (start_ != nullptr) Hand();
                TakeFree();
            }
        }
        const std::size_t n = std::min(count, static_cast<std::size_t>(end_ - at_));
        std::memcpy(at_, bytes, n);
        at_ += n;
        bytes += n;
        count -= n;
    }
}

void FileSink::WriteKept(std::shared_ptr<const void> keep, const std::uint8_t* bytes, std::size_t count)
{
    if (count < kKeptFrom || closed_) {
        Write(bytes, count);
        return;
    }
    if (error() != 0) return;  // nothing more is written
    // What came before it goes first; an empty buffer stays to be filled after it.
    if (start_ != nullptr && at_ > start_) Hand();
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return kept_ < kKeptMost; });
        full_.push_back({nullptr, bytes, count, std::move(keep)});
        kept_ += count;
    }
    StartWriter();
    changed_.notify_all();
}

void FileSink::Hand()
{
    {
        std::lock_guard lock(mutex_);
        full_.push_back({start_, start_, static_cast<std::size_t>(at_ - start_), nullptr});
    }
    StartWriter();
    changed_.notify_all();
    start_ = at_ = end_ = nullptr;
}

void FileSink::StartWriter()
{
    if (!writer_.joinable()) writer_ = std::thread([this] { Writer(); });
}

void FileSink::TakeFree()
{
    std::unique_lock lock(mutex_);
    if (free_.empty() && owned_.size() < kBuffers) {
        owned_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kBufferSize));
        free_.push_back(owned_.back().get());
    }
    changed_.wait(lock, [this] { return !free_.empty(); });
    start_ = at_ = free_.back();
    end_ = start_ + kBufferSize;
    free_.pop_back();
}

void FileSink::Writer()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !full_.empty() || finishing_; });
        if (full_.empty()) return;
        Full next = std::move(full_.front());
        full_.erase(full_.begin());
        if (error() == 0) {
            lock.unlock();
            const int failed = file_.Write(next.bytes, next.count);
            lock.lock();
            if (failed != 0) Fail(failed);
        }
        if (next.buffer != nullptr) {
            free_.push_back(next.buffer);
        } else {
            kept_ -= next.count;
            next.keep.reset();  // its owner may use the room again
        }
        changed_.notify_all();
    }
}

void FileSink::Fail(int error)
{
    int none = 0;
    error_.compare_exchange_strong(none, error, std::memory_order_relaxed);
}

int FileSink::Close()
{
    if (closed_) return error();
    if (!writer_.joinable()) {
        // Less than one buffer: written here, no thread needed.
        closed_ = true;
        if (start_ != nullptr && at_ > start_ && error() == 0)
            if (const int failed = file_.Write(start_, static_cast<std::size_t>(at_ - start_))) Fail(failed);
        return error();
    }
    if (start_ != nullptr && at_ > start_) Hand();
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        finishing_ = true;
    }
    changed_.notify_all();
    writer_.join();
    return error();
}

}  // namespace citation
