// The processor's real clock, for counting a benchmark's time in cycles: a chain of dependent
// additions of known length, timed. Each addition needs the one before it and takes one cycle, so
// the chain runs at the clock the processor really has, whatever the nominal figure says (boost,
// power saving, the host of a virtual machine). The chain is timed in the thread's processor time,
// as Google Benchmark times its counters, so that other programs on the same processor do not slow
// it. Run it pinned to the processor the benchmark runs on (taskset -c N clock_rate); it prints the
// median, the lowest and the highest of its timings in MHz, one line: "MEDIAN LOWEST HIGHEST".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

namespace {

constexpr std::uint64_t kLinks = 200;  // additions in one pass of the loop
constexpr std::uint64_t kPasses = 250'000;  // 50 million additions: about 20 ms at 2.5 GHz
constexpr std::uint64_t kAdditions = kLinks * kPasses;

// One link: the empty statement hides the sum from the compiler, which therefore can neither fold
// the additions together nor reorder them, so each is a register addition waiting for the last.
[[gnu::always_inline]] inline void Add(std::uint64_t& x, std::uint64_t step)
{
    x += step;
    asm volatile("" : "+r"(x));
}

template <std::size_t... I>
[[gnu::always_inline]] inline void Links(std::uint64_t& x, std::uint64_t step, std::index_sequence<I...>)
{
    ((static_cast<void>(I), Add(x, step)), ...);
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The seconds of processor time the chain takes once.
double TimeChain()
{
    std::uint64_t x = 0;
    std::uint64_t step = 1;
    asm volatile("" : "+r"(step));  // an addend the compiler cannot know, so no addition by a constant
    const double start = ThreadSeconds();
    for (std::uint64_t pass = 0; pass < kPasses; ++pass) Links(x, step, std::make_index_sequence<kLinks>{});
    const double end = ThreadSeconds();
    if (x != kAdditions) std::abort();
    return end - start;
}

}  // namespace

int main(int argc, char** argv)
{
    long timings = 15;
    if (argc > 2 || (argc == 2 && ((timings = std::strtol(argv[1], nullptr, 10)) < 1 || timings > 1000))) {
        std::fprintf(stderr, "usage: clock_rate [TIMINGS]   (1 to 1000, 15 by default; run it under taskset -c N)\n");
        return 2;
    }
    TimeChain();  // a processor that was idle takes a moment to raise its clock
    std::vector<double> mhz;
    for (long k = 0; k < timings; ++k) mhz.push_back(static_cast<double>(kAdditions) / TimeChain() / 1e6);
    std::sort(mhz.begin(), mhz.end());
    const std::size_t n = mhz.size();
    const double median = n % 2 ? mhz[n / 2] : (mhz[n / 2 - 1] + mhz[n / 2]) / 2;
    std::printf("%.0f %.0f %.0f\n", median, mhz.front(), mhz.back());
}
