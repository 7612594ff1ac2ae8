// The screen as UTF-8 text.
#include "console/screen_text.hpp"

#include "console/glyphs.hpp"

namespace console {

// Appends to out and keeps what is there, so a row can be built glyph by glyph.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // Two bytes, high bits first: U+010D gives 0xC4 0x8D.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendGlyph(std::string& out, std::uint8_t byte) { AppendUtf8(out, kKamenickyGlyphs[byte]); }

std::string ScreenRowText(const Crt& screen, int row)
{
    std::string text;
    // Rows lie one after another, so row 2 starts at cell 2 * kScreenColumns; row is not checked
    // here.
    const TZnak* cells = &screen.obraz[static_cast<std::size_t>(row * kScreenColumns)];
    // Compares glyphs, not bytes, so any byte drawn as a space is trimmed; a blank row ends at 0
    // and gives an empty string.
    int used = kScreenColumns;
    while (used > 0 && kKamenickyGlyphs[cells[used - 1].Ascii] == U' ') --used;
    for (int x = 0; x < used; ++x) AppendGlyph(text, cells[x].Ascii);
    return text;
}

}  // namespace console
