// The workers keep what they write, and where their skip reached a book: the point, the bytes
// and anchors written before it and the copy position. The item loop, at a book its own skip
// reached with the same copy position, writes the record's bytes from that point to the record's
// last book and goes on from there, most often straight into the next record. The threads work at
// most a window of chunks ahead of the item loop, so the records in memory stay few.
#include "citation/core/chunked_conversion.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "citation/core/conversion.hpp"
#include "citation/core/item_loop.hpp"
#include "citation/core/page_bytes.hpp"

namespace citation {

namespace {

// Where a worker's skip reached a book's item: at, the bytes and anchors written before (and of
// those the ones kept for the listener), and the copy position (1-based) then.
struct BookPoint {
    std::size_t at;
    Pozice od;
    std::size_t written;
    std::size_t anchors;
    std::uint32_t kept;
};

// A text kept in a record's texts.
struct KeptText {
    std::uint32_t begin;
    std::uint16_t length;
};

// An anchor as the listener is told of it, its place from the chunk's start and its texts kept
// in the record's texts.
struct KeptAnchor {
    std::uint32_t offset;
    std::uint32_t length;
    std::int32_t chapter;
    std::int32_t verse;
    KeptText book;
    KeptText href;
    KeptText osis;
};

// Room for the records' bytes, used again once neither the chunks nor a sink that kept the
// bytes hold them any more; it lives as long as any of them.
class BytesPool : public std::enable_shared_from_this<BytesPool> {
public:
    std::shared_ptr<std::string> Take()
    {
        std::unique_ptr<std::string> room;
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                room = std::move(free_.back());
                free_.pop_back();
            }
        }
        if (!room) room = std::make_unique<std::string>();
        room->clear();
        return std::shared_ptr<std::string>(room.release(),
                                            [pool = shared_from_this()](std::string* bytes) { pool->Give(bytes); });
    }

private:
    void Give(std::string* bytes) noexcept
    {
        std::unique_ptr<std::string> room(bytes);
        try {
            std::lock_guard lock(mutex_);
            free_.push_back(std::move(room));
        } catch (...) {
            // No room to keep it: it goes.
        }
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<std::string>> free_;
};

struct ChunkRecord {
    // Emptied for another chunk, its room kept.
    void Clear()
    {
        base = 0;
        fits = true;
        bytes.reset();
        anchors.clear();
        texts.clear();
        books.clear();
        usable = false;
    }

    std::size_t base = 0;  // where the chunk begins in the input
    bool fits = true;  // every anchor and text fits the record's narrow fields
    std::shared_ptr<std::string> bytes;  // what the worker wrote
    std::vector<KeptAnchor> anchors;  // only when the conversion has a listener
    std::string texts;  // their texts
    std::vector<BookPoint> books;
    bool usable = false;  // converted to its end without a diagnostic
};

// A worker's output, kept whole: the item loop hands it on in one write, and the copying of the
// text between the anchors is the workers' work.
class RecordingSink : public Sink {
public:
    explicit RecordingSink(ChunkRecord& record) : record_(record) {}
    void Write(const std::uint8_t* bytes, std::size_t count) override
    {
        record_.bytes->append(reinterpret_cast<const char*>(bytes), count);
    }

private:
    ChunkRecord& record_;
};

class KeepAnchors : public AnchorListener {
public:
    explicit KeepAnchors(ChunkRecord& record) : record_(record) {}
    void Anchor(const AnchorRecord& a) override
    {
        const std::size_t offset = a.offset - record_.base;
        if (a.offset < record_.base || offset > UINT32_MAX || a.length > UINT32_MAX) record_.fits = false;
        record_.anchors.push_back({static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(a.length), a.chapter, a.verse,
                                   Keep(a.book), Keep(a.href), Keep(a.osis)});
    }

private:
    KeptText Keep(std::string_view text)
    {
        if (record_.texts.size() + text.size() > UINT32_MAX || text.size() > UINT16_MAX) record_.fits = false;
        const KeptText kept{static_cast<std::uint32_t>(record_.texts.size()), static_cast<std::uint16_t>(text.size())};
        record_.texts.append(text);
        return kept;
    }

    ChunkRecord& record_;
};

class NoteDiagnostic : public DiagnosticReporter {
public:
    void Report(const Odkaz&, Pozice, Pozice) override { fired = true; }
    bool fired = false;
};

// What every worker starts from: the parts of the item loop's state as the work began, its input
// viewed where the item loop's state keeps it. A worker has no watch: the item loop asks it.
struct WorkerStart {
    Scan scan;
    Input input;
    Cite cite;
    Copy copy;
};

// How far past its chunk's end a worker goes on, looking for the books where the item loop takes
// up the next chunk's record.
constexpr std::size_t kReachPastEnd = 64 << 10;
// A worker's conversion of the chunk from `from` to `to`, from the start state, and on past `to`
// to a book where the next chunk's worker stands in the same state: one reached after an anchor
// that both wrote, as both parse alike from the first book past `to` on (the next chunk's worker
// began with nothing written, so before such an anchor their copy positions differ). The item
// loop goes from this record's last book straight into the next chunk's record.
void ConvertChunk(const WorkerStart& start, const LinkOutput& like, std::size_t from, std::size_t to, ChunkRecord& record)
{
    record.base = from;
    Odkaz w{start.scan, start.input, start.cite, start.copy, {}};
    if (from > 0) {
        w.nextItem = static_cast<Pozice>(from) + 1;
        w.od = static_cast<Pozice>(from) + 1;
    }
    RecordingSink sink(record);
    record.bytes->reserve(to - from + (to - from) / 4);
    NoteDiagnostic diagnostics;
    KeepAnchors anchors(record);
    LinkOutput out{sink, &diagnostics, like.base, {}, like.listener ? &anchors : nullptr, like.address};
    std::optional<Pozice> odAtFirstBookPast;
    auto note = [&](Odkaz& at, LinkOutput& o, std::size_t book) {
        record.books.push_back({book, at.od, record.bytes->size(), o.anchors, static_cast<std::uint32_t>(record.anchors.size())});
        if (book >= to) {
            if (odAtFirstBookPast && *odAtFirstBookPast != at.od) return AtBook::Stop;
            if (!odAtFirstBookPast) odAtFirstBookPast = at.od;
        }
        return AtBook::Parse;
    };
    ItemLoop(w, out, TokenTests::Fast, std::min(w.pole.size(), to + kReachPastEnd), note);
    record.usable = !diagnostics.fired && record.fits;
}

// The chunks' records, made by the threads at most `window` chunks ahead of the item loop. The
// threads take chunks in order from a counter and wait only where they would run too far ahead;
// the item loop waits only for the chunk it needs. The lock guards the records' hand-over.
class ChunkWork {
public:
    ChunkWork(const Odkaz& s, const LinkOutput& like, std::span<const std::size_t> starts, unsigned workers)
        : start_{s, s.View(), s, s},
          like_(like),
          records_(starts.size() + 1),
          pool_(std::make_shared<BytesPool>()),
          ready_(std::make_unique<std::atomic<std::uint32_t>[]>(starts.size() + 1))
    {
        bounds_.push_back(0);
        bounds_.insert(bounds_.end(), starts.begin(), starts.end());
        bounds_.push_back(s.pole.size());
        // A chunk for each thread and two more ahead of the item loop keep every thread at work
        // (twice as many were no faster) and the records' memory small: with every family the
        // output of the daily texts is half as large again as the page, and so are its records.
        window_ = workers == 0 ? records_.size() : static_cast<std::size_t>(workers) + 2;
        if (workers == 0) {
            for (std::size_t k = 1; k < records_.size(); ++k) {
                ConvertOrGiveUp(k, records_[k]);
                ready_[k].store(1, std::memory_order_relaxed);
            }
            return;
        }
        // The threads begin once all are there: one made while others already fault in fresh
        // memory waits for them in the kernel.
        try {
            for (unsigned t = 0; t < workers; ++t)
                threads_.emplace_back([this] {
                    started_.wait(false, std::memory_order_acquire);
                    Work();
                });
        } catch (...) {
            Stop();
            throw;
        }
        Start();
    }
    ChunkWork(const ChunkWork&) = delete;
    ChunkWork& operator=(const ChunkWork&) = delete;
    ~ChunkWork() { Stop(); }

    // The chunk that holds position at.
    std::size_t ChunkOf(std::size_t at) const
    {
        return static_cast<std::size_t>(std::upper_bound(bounds_.begin() + 1, bounds_.end() - 1, at) - (bounds_.begin() + 1));
    }
    // Waits for the record of chunk k (not the first); the records before it are no longer needed.
    const ChunkRecord& Record(std::size_t k)
    {
        if (k > done_.load(std::memory_order_relaxed)) {
            {
                std::lock_guard lock(mutex_);
                for (std::size_t j = done_.load(std::memory_order_relaxed); j < k; ++j) Recycle(records_[j]);
                done_.store(static_cast<std::uint32_t>(k), std::memory_order_release);
            }
            done_.notify_all();  // the window moves on
        }
        ready_[k].wait(0, std::memory_order_acquire);
        return records_[k];
    }

private:
    void Start()
    {
        started_.store(true, std::memory_order_release);
        started_.notify_all();
    }

    void Stop()
    {
        stopping_.store(true);
        Start();
        {
            std::lock_guard lock(mutex_);
            done_.store(static_cast<std::uint32_t>(records_.size()), std::memory_order_release);
        }
        done_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }

    void ConvertOrGiveUp(std::size_t k, ChunkRecord& record)
    {
        try {
            record.bytes = pool_->Take();
            ConvertChunk(start_, like_, bounds_[k], bounds_[k + 1], record);
        } catch (const std::exception&) {
            record.Clear();  // not usable: the item loop does the chunk alone
        }
    }

    // Under the lock: the record's room goes to the spares, for a later chunk.
    void Recycle(ChunkRecord& record)
    {
        record.Clear();
        spare_.push_back(std::move(record));
        record = ChunkRecord{};
    }

    void Work()
    {
        for (;;) {
            const std::size_t k = next_.fetch_add(1, std::memory_order_relaxed);
            if (k >= records_.size()) return;
            std::uint32_t done = done_.load(std::memory_order_acquire);
            while (k >= done + window_) {
                done_.wait(done, std::memory_order_acquire);
                done = done_.load(std::memory_order_acquire);
            }
            if (stopping_.load(std::memory_order_relaxed)) return;
            if (k < done) continue;  // the item loop is past it
            ChunkRecord record;
            {
                std::lock_guard lock(mutex_);
                if (!spare_.empty()) {
                    record = std::move(spare_.back());
                    spare_.pop_back();
                }
            }
            ConvertOrGiveUp(k, record);
            {
                std::lock_guard lock(mutex_);
                if (k >= done_.load(std::memory_order_relaxed))
                    records_[k] = std::move(record);
                else
                    Recycle(record);
            }
            ready_[k].store(1, std::memory_order_release);
            ready_[k].notify_one();
        }
    }

    const WorkerStart start_;
    const LinkOutput& like_;
    std::vector<std::size_t> bounds_;  // chunk k runs from bounds_[k] to bounds_[k + 1]
    std::vector<ChunkRecord> records_;
    std::vector<ChunkRecord> spare_;  // records the item loop is done with, their room kept
    std::shared_ptr<BytesPool> pool_;
    std::unique_ptr<std::atomic<std::uint32_t>[]> ready_;  // 1 once chunk k's record is there
    std::size_t window_ = 0;
    // The next chunk a thread takes. The first is the item loop's own: it begins at once, while
    // the threads are still being made, so the writing begins soon.
    std::atomic<std::size_t> next_{1};
    std::atomic<std::uint32_t> done_{0};  // the chunks before it are behind the item loop
    std::atomic<bool> stopping_{false};
    std::atomic<bool> started_{false};
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

// At a book's item that the item loop's skip reached at `at`: when the chunk's worker reached the
// same one with the same copy position (the parser reads it: a numeral inside an anchor begins
// no book), the worker's record from there to its last book is written and the item loop goes on
// at that book with the worker's copy position. True when it did. With keep the sink may keep
// the record's bytes instead of a copy.
bool TakeRecord(Odkaz& s, LinkOutput& out, ChunkWork& work, std::size_t at, bool keep)
{
    const ChunkRecord& record = work.Record(work.ChunkOf(at));
    if (!record.usable) return false;
    const auto point = std::lower_bound(record.books.begin(), record.books.end(), at,
                                        [](const BookPoint& p, std::size_t a) { return p.at < a; });
    if (point == record.books.end() || point->at != at || point->od != s.od || point + 1 == record.books.end()) return false;
    const BookPoint& last = record.books.back();
    if (out.listener)
        for (std::size_t k = point->kept; k < last.kept; ++k) {
            const KeptAnchor& a = record.anchors[k];
            auto text = [&record](KeptText t) { return std::string_view(record.texts).substr(t.begin, t.length); };
            out.listener->Anchor(
                {record.base + a.offset, a.length, text(a.book), a.chapter, a.verse, text(a.href), text(a.osis)});
        }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.bytes->data()) + point->written;
    if (keep)
        out.g.WriteKept(record.bytes, bytes, last.written - point->written);
    else
        out.g.Write(bytes, last.written - point->written);
    out.anchors += last.anchors - point->anchors;
    s.od = last.od;
    s.nextItem = static_cast<Pozice>(last.at) + 1;
    return true;
}

std::size_t ConvertChunksOf(Odkaz& s, LinkOutput& out, unsigned workers, std::span<const std::size_t> starts)
{
    ChunkWork work(s, out, starts, workers);
    // With few processors the copy of a record into the sink's buffers takes time the conversion
    // needs; with more, the item loop's copy costs no one time and leaves the bytes warm in the
    // cache for the writer, where the records, converted a window ahead, have gone cold.
    constexpr unsigned kKeptUpTo = 2;
    const bool keep = workers <= kKeptUpTo;
    std::size_t records = 0;
    // Where the skip reaches a book a worker reached too, the worker's work is taken.
    auto take = [&](Odkaz& at, LinkOutput& o, std::size_t book) {
        if (work.ChunkOf(book) == 0 || !TakeRecord(at, o, work, book, keep)) return AtBook::Parse;
        // The record ends at a book that the next chunk's record holds too, in the same state;
        // the watch is asked between them, as the records may run to the input's end.
        do ++records;
        while (KeepConverting(at, at.nextItem - 1) && TakeRecord(at, o, work, static_cast<std::size_t>(at.nextItem - 1), keep));
        return AtBook::Moved;
    };
    ItemLoop(s, out, TokenTests::Fast, s.pole.size(), take);
    WriteTail(s, out);
    return records;
}

}  // namespace

std::vector<std::size_t> ChunkStarts(std::size_t size, unsigned workers)
{
    constexpr std::size_t kSmallest = 256 << 10, kLargest = 1 << 20;
    const std::size_t chunk = std::clamp<std::size_t>(size / (16 * std::max(workers, 1u)), kSmallest, kLargest);
    std::vector<std::size_t> starts;
    for (std::size_t at = chunk; at < size; at += chunk) starts.push_back(at);
    return starts;
}

std::size_t ConvertInChunks(Odkaz& s, LinkOutput& out, unsigned workers, std::span<const std::size_t> starts)
{
    if (s.charset == Charset::Iso88592) {
        Iso88592Output page(out);
        return ConvertChunksOf(s, page.out(), workers, starts);
    }
    return ConvertChunksOf(s, out, workers, starts);
}

}  // namespace citation
