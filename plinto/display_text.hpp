// The display conversion of the toolkit's own texts: Kamenický as stored, shown in the code page
// the toolkit's cskod names.
#pragma once

#include "plinto/text/string255.hpp"

namespace plinto {

// A toolkit text (Kamenický) prepared for the display by the toolkit's cskod.
String255 cs(String255 text);

}  // namespace plinto
