// The mouse service's functions 0 to 3 through the toolkit's register block.
#include "plinto/mouse.hpp"

#include "console/crt.hpp"
#include "plinto/state.hpp"

namespace plinto {
namespace {

void CallMouse(std::uint16_t function)
{
    state.r.AX = function;
    console::Intr(Mouse, state.r);
}

}  // namespace

void ResetMouse() { CallMouse(0); }
void ShowMousePointer() { CallMouse(1); }
void HideMousePointer() { CallMouse(2); }

MouseStatus ReadMouse()
{
    CallMouse(3);
    return {state.r.BX, state.r.CX / 8, state.r.DX / 8};
}

}  // namespace plinto
