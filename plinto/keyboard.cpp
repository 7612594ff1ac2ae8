// Klavesa2 with the Czech keyboard layer, its dead keys for the acute accent and the caron, and
// Alt+F1, which switches the layer with a melody.
#include "plinto/keyboard.hpp"

#include <array>

#include "console/crt.hpp"
#include "plinto/sound_wait.hpp"
#include "plinto/state.hpp"
#include "plinto/text/kamenicky.hpp"
#include "plinto/text/string255.hpp"

namespace plinto {
namespace {

// Letter tables aligned by position: the letter at position k of a "without" table takes the
// letter at position k of its "with" table. u and U take a ring from the caron table.
constexpr String255 bezha = "cdenrstuzCDENRSTUZ"_kam;
constexpr String255 hacky = "čďěňřšťůžČĎĚŇŘŠŤŮŽ"_kam;
constexpr String255 bezca = "aeiouyAEIOUY"_kam;
constexpr String255 carky = "áéíóúýÁÉÍÓÚÝ"_kam;

constexpr std::uint8_t kAcuteKey = '=';
constexpr std::uint8_t kCaronKey = '+';

// What each first key code delivers while the layer is on; codes not listed pass unchanged. The
// dead keys are handled before this table is consulted.
constexpr std::array<std::uint8_t, 256> MakeLayer()
{
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<std::uint8_t>(c);
    const String255 from = "1234567890!@#$%^&*()-_[{]};:'\"<>/?"_kam;
    const String255 to = "+ěščřžýáíé1234567890=%ú/)(ů\"§!?:-_"_kam;
    for (std::size_t i = 0; i < from.length(); ++i) t[from[i]] = to[i];
    return t;
}
constexpr std::array<std::uint8_t, 256> kLayer = MakeLayer();

// The byte at the same position of `with` as c has in `without`, or 0.
std::uint8_t Accent(const String255& without, const String255& with, std::uint8_t c)
{
    for (std::size_t i = 0; i < without.length(); ++i)
        if (without[i] == c) return with[i];
    return 0;
}

}  // namespace

std::uint8_t Hacek(std::uint8_t NadJakymPismenem) { return Accent(bezha, hacky, NadJakymPismenem); }
std::uint8_t Carka(std::uint8_t NadJakymPismenem) { return Accent(bezca, carky, NadJakymPismenem); }

std::uint8_t Klavesa2()
{
    if (state.vrat) {
        state.vrat = false;
        return state.pamatuj;
    }
    for (;;) {
        std::uint8_t a = console::ReadKey();
        std::uint8_t result = a;
        if (state.stav) {
            if (a == kAcuteKey || a == kCaronKey) {
                // A dead key: the next key, untranslated, takes the accent if it can.
                const std::uint8_t b = console::ReadKey();
                const std::uint8_t accented = a == kAcuteKey ? Carka(b) : Hacek(b);
                a = b;
                result = accented != 0 ? accented : b;
            } else {
                result = kLayer[a];
            }
        }
        if (a != 0) return result;
        state.pamatuj = console::ReadKey();
        if (state.pamatuj != AltF1) {
            state.vrat = true;
            return 0;
        }
        if (state.stav)
            Pipej(kKlavesa2Z2);
        else
            Pipej(kKlavesa2Z1);
        state.stav = !state.stav;
    }
}

}  // namespace plinto
