// Zapis hands the sink a block in pieces of at most 250 bytes, PosunUkazatel stepping past each.
#include "citation/core/block_output.hpp"

namespace citation {

namespace {
constexpr std::size_t n = 250;  // a full piece
}

void PosunUkazatel(const std::uint8_t*& p, std::ptrdiff_t okolik) { p += okolik; }

void Zapis(Sink& f, const std::uint8_t* adresa, std::size_t pocet)
{
    const std::uint8_t* adr = adresa;
    while (pocet > n) {
        f.Write(adr, n);
        PosunUkazatel(adr, n);
        pocet -= n;
    }
    f.Write(adr, pocet);
}

}  // namespace citation
