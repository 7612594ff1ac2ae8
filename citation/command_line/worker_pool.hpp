// Work on many files by a pool of threads, its results taken in the files' order whatever the
// timing.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace citation::command_line {

// Runs work(i) for every i below count on up to workers threads. On the calling thread, take(i,
// result) gets each result in the order of i as soon as it and all before it are done, and
// idle() is called about ten times a second meanwhile. work must not throw.
template <typename Result>
void RunInOrder(std::size_t count, unsigned workers, const std::function<Result(std::size_t)>& work,
                const std::function<void(std::size_t, Result&)>& take, const std::function<void()>& idle)
{
    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::optional<Result>> results(count);
    std::size_t next = 0;  // the next index a worker takes

    auto worker = [&] {
        for (;;) {
            std::size_t i;
            {
                std::lock_guard lock(mutex);
                if (next == count) return;
                i = next++;
            }
            Result result = work(i);
            {
                std::lock_guard lock(mutex);
                results[i].emplace(std::move(result));
            }
            done.notify_one();
        }
    };
    std::vector<std::thread> threads;
    const std::size_t threadCount = std::min<std::size_t>(std::max(workers, 1u), count);
    threads.reserve(threadCount);
    for (std::size_t t = 0; t < threadCount; ++t) threads.emplace_back(worker);

    for (std::size_t i = 0; i < count; ++i) {
        std::optional<Result> result;
        {
            std::unique_lock lock(mutex);
            while (!results[i]) {
                if (!done.wait_for(lock, std::chrono::milliseconds(100), [&] { return results[i].has_value(); })) {
                    lock.unlock();
                    idle();
                    lock.lock();
                }
            }
            result.swap(results[i]);
        }
        take(i, *result);
        idle();
    }
    for (std::thread& t : threads) t.join();
}

}  // namespace citation::command_line
