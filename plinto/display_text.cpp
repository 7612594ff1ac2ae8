#include "plinto/display_text.hpp"

#include "plinto/state.hpp"
#include "plinto/text/code_pages.hpp"
#include "plinto/text/czech_text.hpp"

namespace plinto {

// A cskod outside 1..4 names no display code page: the text is shown as stored (Kamenický).
String255 cs(String255 text)
{
    switch (state.cskod) {
    case kCp852: return Kod852String(text);
    case kWindows1250: return Kod1250String(text);
    case kPlainAscii: return Odstran_Hacky_Carky(text);
    default: return text;
    }
}

}  // namespace plinto
