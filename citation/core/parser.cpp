// The parser: each item goes through the rows of the item table (citation_rules.hpp) in their
// order, and the delimiters after it widen the gap to the next.
#include "citation/core/parser.hpp"

#include <algorithm>

#include "citation/core/citation_rules.hpp"
#include "citation/core/scanner.hpp"

namespace citation {

namespace {

template <TokenTests T>
[[gnu::flatten]] void ParseItemWith(Odkaz& s, LinkOutput& out)
{
    std::string_view pom;
    if constexpr (T == TokenTests::Reference) {
        s.pom = ZjistiPolozku(s);
        pom = s.pom.view();
    } else {
        const Pozice length = std::min<Pozice>(s.uk2 - s.uk1 + 1, 255);
        pom = std::string_view(reinterpret_cast<const char*>(s.pole.data()) + (s.uk1 - 1),
                               static_cast<std::size_t>(std::max<Pozice>(length, 0)));
    }
    const CitationState& state = s.citation;
    ItemContext<T> c{s, out, ItemToken(pom), state.previous == CitationState::Previous::Book && state.gap == Gap::Whitespace};
    ApplyFirst(kItemRows<T>, c);
    s.citation.gap = Wider(s.citation.gap, GapOf(s.endedBy));
}

}  // namespace

void ParseItem(Odkaz& s, LinkOutput& out, TokenTests tests)
{
    if (tests == TokenTests::Fast)
        ParseItemWith<TokenTests::Fast>(s, out);
    else
        ParseItemWith<TokenTests::Reference>(s, out);
}

}  // namespace citation
