// The backend of a real run: the terminal when stdin and stdout are one, scripted mode otherwise.
#pragma once

#include <memory>

#include "console/port.hpp"

namespace console {

std::unique_ptr<Port> MakePlatformPort();

}  // namespace console
