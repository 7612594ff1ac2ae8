// Work on the processors by a few threads at once among more that may wait for the disk: a thread
// holds a slot while it works, and lets it go while it waits (DiskWait), so that another takes the
// processor meanwhile. A run over many small files then keeps every processor busy while the
// replaced files' syncs wait, and never has more threads at work than processors asked for.
#pragma once

#include <condition_variable>
#include <mutex>

namespace console {

class ProcessorSlots {
public:
    explicit ProcessorSlots(unsigned count) : free_(count) {}
    ProcessorSlots(const ProcessorSlots&) = delete;
    ProcessorSlots& operator=(const ProcessorSlots&) = delete;

    void Take();
    void Give();

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    unsigned free_;
};

// The calling thread holds one of slots while it lives.
class ProcessorSlot {
public:
    explicit ProcessorSlot(ProcessorSlots& slots);
    ProcessorSlot(const ProcessorSlot&) = delete;
    ProcessorSlot& operator=(const ProcessorSlot&) = delete;
    ~ProcessorSlot();

private:
    ProcessorSlots& slots_;
    ProcessorSlots* outer_;
};

// The calling thread's slot, if it holds one, is let go while this lives and taken again at its
// end.
class DiskWait {
public:
    DiskWait();
    DiskWait(const DiskWait&) = delete;
    DiskWait& operator=(const DiskWait&) = delete;
    ~DiskWait();

private:
    ProcessorSlots* held_;
};

}  // namespace console
