// The one-line text editor CtiString3: layout, the key loop with insert and overwrite modes, the
// number filter and the field redraw.
#include "plinto/line_editor.hpp"
#include "plinto/display_text.hpp"

#include "console/crt.hpp"
#include "console/pc_keys.hpp"
#include "plinto/frames.hpp"
#include "plinto/keyboard.hpp"
#include "plinto/sound_wait.hpp"
#include "plinto/state.hpp"
#include "plinto/text/code_pages.hpp"
#include "plinto/text/czech_text.hpp"
#include "plinto/text/kamenicky.hpp"

namespace plinto {
namespace {

constexpr int kWidestField = 78;
constexpr int kFieldRow = 11;
constexpr std::uint8_t kBell = 7;
using console::pc::kBackspace;
using console::pc::kEnter;
using console::pc::kEsc;

constexpr String255 kInsertMode = "Vkládací režim───"_kam;
constexpr String255 kOverwriteMode = "Přepisovací režim"_kam;
constexpr String255 kHelpHint = "─>F1<=nápověda"_kam;
static_assert(kInsertMode.length() == 17 && kOverwriteMode.length() == 17 && kHelpHint.length() == 14);

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

void Write(const String255& s) { console::Write(s.view()); }

// One call's working state.
struct Editor {
    String255 zprava;
    bool PouzeCisla = false;
    bool Tajne = false;
    String255 pom;
    int l = 0;  // field width
    int xmin = 0;  // first column of the field
    int xmax = 0;  // last column of the field
    int x = 0;  // cursor column
    bool ins = true;

    int end() const { return xmin + static_cast<int>(pom.length()); }

    // Field redraw: the text (or its echo), one space to erase what a deletion freed.
    void Vypis() const
    {
        console::GotoXY(xmin, kFieldRow);
        if (Tajne) {
            for (std::size_t i = 0; i < pom.length(); ++i) console::Write(static_cast<char>(state.TajnyZnak));
            console::Write(' ');
        } else if (static_cast<int>(pom.length()) < l) {
            Write(cs(pom));
            console::Write(' ');
        } else {
            Write(cs(DoplnNa(pom, static_cast<std::uint8_t>(l))));
        }
        console::WriteLn();
    }

    void DrawAll() const
    {
        Obdelnik(static_cast<std::uint8_t>(xmin - 1), 10, static_cast<std::uint8_t>(l), 1, 1, ' ', false);
        Vypis();
        console::GotoXY(xmin, 10);
        Write(cs(zprava));
        console::WriteLn();
    }

    void WriteStatus() const
    {
        console::GotoXY(xmin, 12);
        Write(cs(ins ? kInsertMode : kOverwriteMode));
        Write(cs(kHelpHint));
    }

    // The number filter: a minus only in the first column, one decimal point right after a digit,
    // digits; anything else is refused.
    bool NumberFilterTakes(std::uint8_t c) const
    {
        if (c == '-') return x == xmin;
        if (c == '.') {
            for (std::size_t i = 0; i < pom.length(); ++i)
                if (pom[i] == '.') return false;
            return x > xmin && IsDigit(pom[static_cast<std::size_t>(x - xmin - 1)]);
        }
        return IsDigit(c);
    }

    void Type(std::uint8_t c)
    {
        if (PouzeCisla && !NumberFilterTakes(c)) {
            console::Write(static_cast<char>(kBell));
            return;
        }
        // The field's last column stays free for the cursor.
        if (x >= xmax) return;
        if (ins && static_cast<int>(pom.length()) + 1 >= l) return;
        const auto at = static_cast<std::size_t>(x - xmin);
        if (ins)
            pom.insert(at, c);
        else if (x == end())
            pom.push_back(c);
        else
            pom.set(at, c);
        Vypis();
        ++x;
    }

    void ExtendedKey(std::uint8_t code)
    {
        switch (code) {
        case Right:
            if (x < xmax && x < end()) ++x;
            break;
        case Left:
            if (x > xmin) --x;
            break;
        case Home: x = xmin; break;
        case KlavesaEnd: x = end(); break;
        case Delete:
            if (x < end()) {
                pom.erase(static_cast<std::size_t>(x - xmin));
                Vypis();
            }
            break;
        case Insert:
            ins = !ins;
            if (ins) {
                TvarKurzoru(30, 31);
                Pipej(kCtiString3Z2);
            } else {
                TvarKurzoru(0, 31);
                Pipej(kCtiString3Z1);
            }
            break;
        case F1:
            LineEditorHelp();
            DrawAll();
            break;
        default: break;
        }
    }
};

}  // namespace

void NastavTajnyZnak(std::uint8_t znak) { state.TajnyZnak = znak; }

void CtiString3(String255 zprava, bool PouzeCisla, bool Tajne, String255& text)
{
    console::Window(1, 1, console::kScreenColumns, console::kScreenRows);
    Pipej(kCtiString3Z1);
    Editor e;
    e.PouzeCisla = PouzeCisla;
    e.Tajne = Tajne;
    e.pom = text;
    TvarKurzoru(30, 31);
    e.ins = true;

    if (zprava.length() > kWidestField) zprava.resize(kWidestField);
    e.zprava = zprava;
    e.l = static_cast<int>(zprava.length());
    e.xmin = (console::kScreenColumns - e.l) / 2 + 1;
    e.xmax = e.xmin + e.l - 1;
    // An initial text that does not fit is cut to the l - 1 characters the field can hold, so the
    // text and the cursor stay inside the field.
    if (static_cast<int>(e.pom.length()) >= e.l) e.pom.resize(e.l > 0 ? static_cast<std::size_t>(e.l - 1) : 0);
    e.x = e.end();

    e.DrawAll();
    for (;;) {
        e.WriteStatus();
        console::GotoXY(e.x, kFieldRow);
        const std::uint8_t kl = Klavesa2();
        if (kl == 0) {
            e.ExtendedKey(Klavesa2());
        } else if (kl == kEnter || kl == kEsc) {
            break;
        } else if (kl == kBackspace) {
            if (e.x > e.xmin) {
                e.pom.erase(static_cast<std::size_t>(e.x - e.xmin - 1));
                e.Vypis();
                --e.x;
            }
        } else if (kl >= 32) {
            e.Type(kl);
        }
    }

    Nastav();
    TvarKurzoru(30, 31);
    text = e.pom;
    Pipej(kCtiString3Z2);
}

}  // namespace plinto
