// The line editor's help screen on F1: how to edit the line and how to use the Czech keyboard.
#include <array>
#include <cstdint>

#include "console/crt.hpp"
#include "plinto/display_text.hpp"
#include "plinto/frames.hpp"
#include "plinto/line_editor.hpp"
#include "plinto/sound_wait.hpp"
#include "plinto/text/code_pages.hpp"
#include "plinto/text/kamenicky.hpp"

namespace plinto {
namespace {

constexpr std::uint8_t kRed = 4, kBlue = 1, kWhite = 15, kYellow = 14;

struct HelpRow {
    std::uint8_t colour;  // 0: an empty row, written without changing the colour
    String255 text;
};

// Rows 1 to 24; the wait prompt follows on row 25. The arrows ← and → are the code page's
// arrow glyphs 0x1B and 0x1A.
constexpr std::array<HelpRow, 24> kRows = {{
    {kRed, "Nápověda k editaci řádku:"_kam},
    {kBlue, "Nyní počítač čeká na vstup z klávesnice (pokud ji nemáte, máte smůlu),"_kam},
    {kBlue, "protože se nedočkáte. Měli byste (ve vlastním zájmu) nějakou tu klávesu"_kam},
    {kBlue, "stisknout nebo se nic nestane."_kam},
    {0, ""},
    {kWhite, "Jedná se o malý textový editor pro jeden řádek:"_kam},
    {kYellow, "1. Má dva režimy: Přepisovací (replace) a vkládací (insert). Přepínání"_kam},
    {kYellow, "   mezi oběma režimy se provede stiskem klávesy >Insert<."_kam},
    {kYellow, "2. Pohyb kurzoru po již napsaném textu klávesami >←<,>→<."_kam},
    {kYellow, "3. Ukončení editace >Enter< nebo >Esc<."_kam},
    {kYellow, "4. >Delete< mazání znaku pod kurzorem."_kam},
    {kYellow, "5. >Back Space< na klávesnici označena >←< mazání levého znaku"_kam},
    {kYellow, "   a posun kurzoru doleva."_kam},
    {kYellow, "6. >F1< tato nápověda"_kam},
    {0, ""},
    {kWhite, "Funkce české klávesnice:"_kam},
    {kYellow, "1. >Alt<+>F1< zapnutí/vypnutí české klávesnice"_kam},
    {kYellow, "2. >=< znamená, že nad následujícím písmenem se napíše čárka"_kam},
    {kYellow, "3. >+< znamená, že nad následujícím písmenem se napíše háček(kroužek)"_kam},
    {kYellow, "4. Ostatní česká písmena - viz červený potisk na klávesnici (pokud ho"_kam},
    {kYellow, "   klávesnice má)."_kam},
    {kYellow, "!!! Volby 2,3,4 pouze v případě, že je zapnutá česká klávesa - viz bod 1, jinak"_kam},
    {kYellow, "se po stisku uvedených kláves napíší normální černé znaky na klávesnici !!!"_kam},
    {0, ""},
}};

// A row of 80 characters would wrap and scroll the screen.
constexpr bool AllRowsFit()
{
    for (const HelpRow& row : kRows)
        if (row.text.length() > 79) return false;
    return true;
}
static_assert(AllRowsFit());

}  // namespace

void LineEditorHelp()
{
    Pipej(kCtiString3Z1);
    Nastav();
    for (const HelpRow& row : kRows) {
        if (row.colour != 0) console::TextColor(row.colour);
        console::WriteLn(cs(row.text).view());
    }
    Cekani();
    Nastav();
    Pipej(kCtiString3Z2);
}

}  // namespace plinto
