// The affinity mask, or the machine's count where the mask cannot be read.
#include "console/processors.hpp"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace console {

unsigned ProcessorCount()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace console
