// How many processors the program may work on.
#pragma once

namespace console {

// The processors this process may run on (its affinity, so `taskset` counts), at least 1.
unsigned ProcessorCount();

}  // namespace console
