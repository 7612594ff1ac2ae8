/*
 * Counts free processor slots under a mutex, while a per-thread pointer tells DiskWait which pool
 * to give to and retake from.
 */
#include "console/processor_slots.hpp"

#include <utility>

namespace console {

namespace {

thread_local ProcessorSlots* held = nullptr;

}  // namespace

void ProcessorSlots::Take()
{
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [this] { return free_ > 0; });
    --free_;
}

void ProcessorSlots::Give()
{
    {
        std::lock_guard lock(mutex_);
        ++free_;
    }
    freed_.notify_one();
}

ProcessorSlot::ProcessorSlot(ProcessorSlots& slots) : slots_(slots), outer_(held)
{
    slots_.Take();
    held = &slots_;
}

ProcessorSlot::~ProcessorSlot()
{
    held = outer_;
    slots_.Give();
}

// Clearing held makes a nested DiskWait do nothing, so one slot is never given back twice.
DiskWait::DiskWait() : held_(std::exchange(held, nullptr))
{
    if (held_) held_->Give();
}

DiskWait::~DiskWait()
{
    // May block until another thread gives a slot back.
    if (held_) held_->Take();
    held = held_;
}

}  // namespace console
