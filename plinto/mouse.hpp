// The toolkit's calls of the mouse service, made through its register block whether or not a
// mouse is present (without one the status reports no button).
#pragma once

#include <cstdint>

namespace plinto {

struct MouseStatus {
    std::uint16_t buttons = 0;  // 0: no button down
    int column = 0;  // 0-based cell
    int row = 0;  // 0-based cell
};

void ResetMouse();
void ShowMousePointer();
void HideMousePointer();
MouseStatus ReadMouse();

}  // namespace plinto
