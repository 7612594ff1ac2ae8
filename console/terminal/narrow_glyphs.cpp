/*
 * Reduces code page bytes to what a terminal without UTF-8 can show. NarrowGlyph yields one curses
 * character for a cell, and NarrowRowText builds on it to give a screen row as plain text. Curses
 * must be started first, because the ACS_ names read a table it fills in then.
 */
#include "console/terminal/narrow_glyphs.hpp"

#include "console/glyphs.hpp"

namespace console {

chtype NarrowGlyph(std::uint8_t byte)
{
    // The code page's letters without their accents, 0x80 to 0xAF.
    static constexpr char letters[] = "CuedaDTceELIllAAEzZooOuUyOUSLYRtaiounNUOsrrR4S<>";
    if (byte >= 0x20 && byte < 0x7F) return byte;
    // The table has 48 letters, one for each byte of the range: 0x81 gives its second, u.
    if (byte >= 0x80 && byte <= 0xAF) return static_cast<unsigned char>(letters[byte - 0x80]);
    // Single, double and mixed frames fall together here, as the line-drawing set has one form of
    // each piece. Control bytes and 0x7F also come this way, by their glyphs.
    switch (kKamenickyGlyphs[byte]) {
    case U'│':
    case U'║': return ACS_VLINE;
    case U'─':
    case U'═': return ACS_HLINE;
    case U'┌':
    case U'╔':
    case U'╓':
    case U'╒': return ACS_ULCORNER;
    case U'┐':
    case U'╗':
    case U'╖':
    case U'╕': return ACS_URCORNER;
    case U'└':
    case U'╚':
    case U'╙':
    case U'╘': return ACS_LLCORNER;
    case U'┘':
    case U'╝':
    case U'╜':
    case U'╛': return ACS_LRCORNER;
    case U'├':
    case U'╠':
    case U'╟':
    case U'╞': return ACS_LTEE;
    case U'┤':
    case U'╣':
    case U'╢':
    case U'╡': return ACS_RTEE;
    case U'┬':
    case U'╦':
    case U'╥':
    case U'╤': return ACS_TTEE;
    case U'┴':
    case U'╩':
    case U'╨':
    case U'╧': return ACS_BTEE;
    case U'┼':
    case U'╬':
    case U'╫':
    case U'╪': return ACS_PLUS;
    case U'░': return ACS_BOARD;
    case U'▒':
    case U'▓': return ACS_CKBOARD;
    case U'█':
    case U'▄':
    case U'▀':
    case U'▌':
    case U'▐':
    case U'■':
    case U'◘':
    case U'◙': return ACS_BLOCK;
    case U'↑':
    case U'▲': return ACS_UARROW;
    case U'↓':
    case U'▼': return ACS_DARROW;
    case U'→':
    case U'►': return ACS_RARROW;
    case U'←':
    case U'◄': return ACS_LARROW;
    case U'•':
    case U'∙':
    case U'·': return ACS_BULLET;
    case U'°': return ACS_DEGREE;
    case U'±': return ACS_PLMINUS;
    case U'≤': return ACS_LEQUAL;
    case U'≥': return ACS_GEQUAL;
    case U'π': return ACS_PI;
    case U' ':
    case U'\u00A0': return ' ';
    default: return '?';
    }
}

std::string NarrowRowText(const Crt& screen, int y)
{
    std::string row;
    for (int x = 0; x < kScreenColumns; ++x) {
        const chtype glyph = NarrowGlyph(screen.obraz[static_cast<std::size_t>(y * kScreenColumns + x)].Ascii);
        // A line-drawing character is an ordinary letter plus A_ALTCHARSET; written as plain text
        // it would show as that letter, so it becomes a space.
        row += (glyph & A_ALTCHARSET) || glyph > 0x7E ? ' ' : static_cast<char>(glyph);
    }
    // On a blank row the search returns npos, and adding 1 wraps to 0, which gives an empty
    // string.
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

}  // namespace console
