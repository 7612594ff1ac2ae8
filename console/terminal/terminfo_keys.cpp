/*
 * Reads string capabilities from the terminal's description and pairs its key sequences with PC
 * key codes for the decoder. AddTerminfoKeys looks up every name through Capability, so the
 * description must be loaded before either is called.
 */
#include "console/terminal/terminfo_keys.hpp"

#include <cstdint>

#include "console/pc_keys.hpp"
#include "console/terminal/curses.hpp"

namespace console {

std::string Capability(const char* name)
{
    const char* value = tigetstr(name);
    // tigetstr returns null for an absent capability and -1 for a name that is not a string
    // capability; neither may reach the std::string constructor.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

void AddTerminfoKeys(KeyDecoder& decoder)
{
    static constexpr struct {
        const char* name;
        std::uint8_t code;
    } keys[] = {
        {"kcuu1", pc::kUp},         {"kcud1", pc::kDown},    {"kcuf1", pc::kRight},        {"kcub1", pc::kLeft},
        {"khome", pc::kHome},       {"kend", pc::kEnd},      {"kich1", pc::kInsert},       {"kdch1", pc::kDelete},
        {"kpp", pc::kPageUp},       {"knp", pc::kPageDown},  {"kcbt", pc::kShiftTab},      {"kLFT5", pc::kCtrlLeft},
        {"kRIT5", pc::kCtrlRight},  {"kEND5", pc::kCtrlEnd}, {"kNXT5", pc::kCtrlPageDown}, {"kHOM5", pc::kCtrlHome},
        {"kPRV5", pc::kCtrlPageUp},
    };
    for (const auto& key : keys) decoder.addSequence(Capability(key.name), InputEvent::Extended(key.code));
    // Shifted, Ctrl and Alt function keys are numbered in groups of twelve where kf13 is Shift+F1.
    const bool groupsOfTwelve = Capability("kf13") == "\x1b[1;2P";
    for (int n = 0; n < 10; ++n) {
        const std::string name = "kf" + std::to_string(n + 1);
        decoder.addSequence(Capability(name.c_str()), InputEvent::Extended(static_cast<std::uint8_t>(pc::kF1 + n)));
        // Without that numbering, a higher kf number could belong to another key combination, so
        // only the plain keys are taught.
        if (!groupsOfTwelve) continue;
        for (int group = 1; group <= 4; ++group) {
            if (group == 3) continue;  // Ctrl+Shift: no PC codes
            const int base = group == 1 ? pc::kShiftF1 : group == 2 ? pc::kCtrlF1 : pc::kAltF1;
            // For F1 (n is 0) the groups give kf13, kf25 and kf49; for F10 they give kf22, kf34
            // and kf58.
            const std::string shifted = "kf" + std::to_string(n + 1 + 12 * group);
            decoder.addSequence(Capability(shifted.c_str()), InputEvent::Extended(static_cast<std::uint8_t>(base + n)));
        }
    }
}

}  // namespace console
