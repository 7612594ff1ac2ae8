// The backend of a real run: the terminal when stdin is one (drawn on stdout, or on /dev/tty when
// stdout is redirected), scripted mode otherwise.
#pragma once

#include <memory>

#include "console/port.hpp"

namespace console {

std::unique_ptr<Port> MakePlatformPort();

}  // namespace console
