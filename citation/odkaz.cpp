/*
 * Prepares the shared conversion state in two steps: InitOdkaz fills the abbreviation table, and
 * LoadInput then points the state at one page and puts the scanning and citation fields back to
 * their start. Another page needs only LoadInput, which leaves the table as it is.
 */
#include "citation/odkaz.hpp"

#include "citation/books.hpp"
#include "citation/scanner.hpp"

namespace citation {

Odkaz odkaz;

void InitOdkaz(Odkaz& state)
{
    NaplnZkratky(state.zkratky);
    state.uk1 = 1;
    state.uk2 = -1;
    state.od = 1;
}

void LoadInput(Odkaz& state, std::span<const std::uint8_t> input)
{
    state.pole = input;
    state.pocet = static_cast<Pozice>(input.size());
    state.uk1 = 1;
    // Below even an empty page's pocet of 0, because DalsiPolozku stops as soon as uk2 reaches
    // pocet.
    state.uk2 = -1;
    state.nextItem = 1;
    state.endedBy = Delimiter::End;
    state.encoding = DetectPageEncoding(input);
    // A byte-order mark belongs to no item.
    if (input.size() >= 3 && input[0] == 0xEF && input[1] == 0xBB && input[2] == 0xBF) state.nextItem = 4;
    state.pom.clear();
    state.ret.clear();
    state.kapitola = 0;
    state.vers = 0;
    state.prvni = false;
    state.index = 0;
    state.bookStart = 0;
    state.bookIsPrevious = false;
    state.anchorStart = 0;
    state.pending = Pending::None;
    state.gapWhitespaceOnly = true;
    state.gapMayContinue = true;
    state.gapHasMarkup = false;
    state.od = 1;
}

}  // namespace citation
