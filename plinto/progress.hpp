// A progress bar with its percentage on the third line of the dialog window, for work that
// takes a while. What the line showed before comes back when the bar is cleared.
#pragma once

#include <cstddef>

namespace plinto {

// Draws the bar for done of total (into the screen model; console::PresentWorking shows it).
void ShowProgress(std::size_t done, std::size_t total);
// Puts the line back as it was before the first ShowProgress; nothing when no bar is shown.
void ClearProgress();

}  // namespace plinto
