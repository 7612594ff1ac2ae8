// Melodies, the plain key reader, the waits for a key or a mouse button, and the cursor shape.
#include "plinto/sound_wait.hpp"
#include "plinto/display_text.hpp"

#include "console/crt.hpp"
#include "plinto/mouse.hpp"
#include "plinto/state.hpp"
#include "plinto/text/code_pages.hpp"
#include "plinto/text/czech_text.hpp"
#include "plinto/text/kamenicky.hpp"

namespace plinto {
namespace {

// A button down ends the wait, but only once every button is up again.
bool MouseEndsWait()
{
    if (ReadMouse().buttons == 0) return false;
    while (ReadMouse().buttons != 0) {}
    return true;
}

// A waiting key ends the wait and is consumed.
bool KeyEndsWait()
{
    if (!console::KeyPressed()) return false;
    Cekej();
    return true;
}

}  // namespace

void Pipej(std::span<const zaznam> pole)
{
    if (state.zvuk) {
        for (const zaznam& note : pole) {
            console::Sound(note.f);
            console::Delay(note.p);
        }
    }
    console::NoSound();
}

void Zapni_Zvuk() { state.zvuk = true; }
void Vypni_Zvuk() { state.zvuk = false; }

std::uint8_t Klavesa() { return UpCase(console::ReadKey()); }

void Cekej()
{
    if (Klavesa() == 0) Klavesa();
}

void Cekej2()
{
    ShowMousePointer();
    const int x = console::WhereX();
    const int y = console::WhereY();
    if (state.doba == 0) {
        while (!MouseEndsWait() && !KeyEndsWait()) {}
    } else {
        const int steps = 10 * state.doba;
        for (int i = 0; i <= steps; ++i) {
            console::GotoXY(x, y);
            console::Write(Str((steps - i) / 10 + 1).view(), 3);
            if (MouseEndsWait() || KeyEndsWait()) break;
            console::Delay(100);
        }
    }
    HideMousePointer();
    console::GotoXY(x, y);
    console::ClrEol();
}

void Cekani()
{
    const int x = console::WhereX();
    const int y = console::WhereY();
    console::Write(cs("Stiskněte libovolnou klávesu nebo tlačítko na myši..."_kam).view());
    Cekej2();
    console::GotoXY(x, y);
    console::ClrEol();
}

void NastavCekani(std::uint8_t delka) { state.doba = delka <= kLongestWait ? delka : kLongestWait; }

void TvarKurzoru(std::uint8_t StartLine, std::uint8_t EndLine)
{
    console::Registers video;
    video.SetAH(1);
    video.SetCH(StartLine);
    video.SetCL(EndLine);
    console::Intr(0x10, video);
}

}  // namespace plinto
