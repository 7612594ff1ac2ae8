// The item scanner: cuts the input buffer into items, the stretches between delimiters. Markup
// (tags, comments, and the content of elements that must never be linked into) is one delimiter
// as a whole, so no item ever lies inside it.
#pragma once

#include "citation/core/odkaz.hpp"
#include "citation/core/scanner_parts.hpp"

namespace citation {

// Advances uk1 and uk2 to the next item; false, changing nothing, when there is none. Inline, as
// the item loops call it for every item.
inline bool DalsiPolozku(Odkaz& s)
{
    if (s.uk2 >= s.pocet) return false;
    const Pozice start = s.nextItem;
    if (start > s.pocet) return false;
    const ItemEnd end = FindItemEnd(s.pole, static_cast<std::size_t>(start - 1), s.encoding == PageEncoding::Utf8);
    s.uk1 = start;
    s.uk2 = static_cast<Pozice>(end.at);  // the 1-based position before the delimiter
    s.nextItem = static_cast<Pozice>(end.at + end.length) + 1;
    s.endedBy = end.kind;
    return true;
}
// The current item's bytes, at most its first 255.
String255 ZjistiPolozku(const Odkaz& s);

// The item that begins at the 1-based position start as DalsiPolozku would cut it: its first and
// last positions (last < first for an empty one), where the next begins, and what ended it.
struct ItemSpan {
    Pozice first;
    Pozice last;
    Pozice next;
    Delimiter endedBy;
};
ItemSpan ItemAt(const Odkaz& s, Pozice start);

}  // namespace citation
