// Zapis2 and the two anchor writers: the copy up to an anchor through the block output, the
// anchor itself built in scratch space and written with one write.
#include "citation/core/link_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "citation/core/anchor_form.hpp"
#include "citation/core/bible_books.hpp"
#include "citation/core/block_output.hpp"
#include "citation/core/books.hpp"
#include "odkaz/config.hpp"
#include "plinto/text/czech_text.hpp"

namespace citation {

namespace {

// plinto::UpCase of every byte, looked up instead of called for each letter of a page's name.
const std::array<std::uint8_t, 256> kUpper = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = plinto::UpCase(static_cast<std::uint8_t>(c));
    return t;
}();

// The page's name: the book's page for a form beyond the table (a numbered one written apart
// among them), else the form in plain upper-case letters, as the table names its pages. A book
// without a page (Jude) has none.
void AppendPage(std::string& to, const Odkaz& s)
{
    if (!s.page.empty()) {
        to += s.page;
    } else if (!s.bookBeyondTable) {
        char name[String255::kCapacity];
        const std::size_t n = BaseLettersInto(s.ret.view(), s.encoding, name, sizeof name);
        for (std::size_t i = 0; i < n; ++i) name[i] = static_cast<char>(kUpper[static_cast<std::uint8_t>(name[i])]);
        to.append(name, n);
    }
}

// '<A HREF="', the base when cesta asks for it, and the page's name: the book in plain upper-case
// letters (UpCaseString(BaseLetters(ret))) and ".HTM". Made once for each book in a row of anchors.
const std::string& Opening(const Odkaz& s, LinkOutput& out)
{
    AnchorScratch& c = out.anchor;
    if (c.opening.empty() || c.openingBook != s.ret.view() || c.openingPage != s.page || c.openingCesta != s.cesta ||
        c.openingEncoding != s.encoding) {
        c.opening.assign(kAnchorOpening);
        if (s.cesta) c.opening += out.base;
        AppendPage(c.opening, s);
        c.opening += kBookPageSuffix;
        c.openingBook.assign(s.ret.view());
        c.openingPage = s.page;
        c.openingCesta = s.cesta;
        c.openingEncoding = s.encoding;
    }
    return c.opening;
}

// '<A HREF="' and the address the template gives. The page's name is the one of Opening; it and
// the OSIS code are found once for each book in a row of anchors.
const std::string& TemplatedOpening(const Odkaz& s, LinkOutput& out)
{
    AnchorScratch& c = out.anchor;
    if (c.templateBook.empty() || c.templateBook != s.ret.view() || c.templatePage != s.page ||
        c.templateEncoding != s.encoding) {
        c.page.clear();
        AppendPage(c.page, s);
        c.osis = BookOsis(s);
        c.templateBook.assign(s.ret.view());
        c.templatePage = s.page;
        c.templateEncoding = s.encoding;
    }
    c.templated.assign(kAnchorOpening);
    out.address->Append(c.templated, {c.page, c.osis, s.kapitola, s.kapitola > 0 ? s.vers : 0});
    return c.templated;
}

// The anchor: opening, base, file, chapter, verse, middle, the visible text, closing; written
// with one write. A verse is addressed only within a chapter: without one the address is the
// book's page. Built with memcpy into scratch space that only grows.
std::size_t WriteAnchor(const Odkaz& s, LinkOutput& out, Pozice do0, Pozice konec)
{
    const bool templated = out.address != nullptr;
    const std::string& opening = templated ? TemplatedOpening(s, out) : Opening(s, out);
    const std::size_t length = static_cast<std::size_t>(konec - do0);
    constexpr std::size_t kPlace = 2 * 6 + 2;  // "#", ":" and two numbers of at most 5 digits, '">'
    std::string& a = out.anchor.text;
    const std::size_t most = opening.size() + kPlace + length + 4;
    if (a.size() < most) a.resize(most);
    char* w = a.data();
    auto put = [&w](std::string_view text) {
        std::memcpy(w, text.data(), text.size());
        w += text.size();
    };
    put(opening);
    if (!templated && s.kapitola > 0) {
        *w++ = '#';
        w = std::to_chars(w, w + 6, s.kapitola).ptr;
        if (s.vers > 0) {
            *w++ = ':';
            w = std::to_chars(w, w + 6, s.vers).ptr;
        }
    }
    const char* href = a.data() + kAnchorOpening.size();
    const std::size_t hrefLength = static_cast<std::size_t>(w - href);
    put(kAnchorMiddle);
    put({reinterpret_cast<const char*>(s.pole.data()) + do0, length});
    put(kAnchorClosing);
    if (out.listener) {
        // The record's chapter and verse are the address's: a verse without a chapter is not in it.
        const int verse = s.kapitola > 0 ? s.vers : 0;
        out.listener->Anchor(
            {static_cast<std::size_t>(do0), length, s.ret.view(), s.kapitola, verse, {href, hrefLength}, BookOsis(s)});
    }
    out.g.Write(reinterpret_cast<const std::uint8_t*>(a.data()), static_cast<std::size_t>(w - a.data()));
    return length;
}

}  // namespace

std::string_view BookOsis(const Odkaz& s)
{
    if (s.book < Books().size()) return Books()[s.book].osis;
    std::string plain;
    AppendBaseLetters(plain, s.ret.view(), s.encoding);
    const std::optional<BookId> book = BookOfTableAbbreviation(plain);
    return book ? Books()[*book].osis : std::string_view();
}

std::string BaseAddress(std::string_view host)
{
    std::string base("http://");
    base += host;
    base += "/~mirtok/BIBLE/";
    return base;
}

std::string_view BuiltInHost() { return odkaz::kBuiltInHost; }

std::size_t ZapisOdkaz(const Odkaz& s, LinkOutput& out, Pozice do0, Pozice konec) { return WriteAnchor(s, out, do0, konec); }

std::size_t ZapisOdkaz2(const Odkaz& s, LinkOutput& out, Pozice do0, Pozice konec) { return WriteAnchor(s, out, do0, konec); }

std::string_view DiagnosticDump(const Odkaz& s, Pozice od0, Pozice do0)
{
    const Pozice from = std::max<Pozice>(do0 - 40, 1);
    const Pozice to = std::min<Pozice>(od0 + 5, s.pocet);
    if (from > to) return {};
    return {reinterpret_cast<const char*>(s.pole.data()) + (from - 1), static_cast<std::size_t>(to - from + 1)};
}

Pozice Zapis2(Odkaz& s, LinkOutput& out, Pozice do0, AnchorKind odkaz, Pozice konec)
{
    const Pozice od0 = s.od;
    Pozice result;
    // Nothing to copy (do0 = od0 - 1) is no fault: the anchor begins right at the copy position.
    if (od0 <= do0 + 1) {
        WriteBlock(out.g, s.pole.data() + (od0 - 1), static_cast<std::size_t>(do0 + 1 - od0));
        result = do0 + 1;
    } else {
        if (out.diagnostics) out.diagnostics->Report(s, od0, do0);
        result = -1;
    }
    const std::size_t n = odkaz == kBookAnchor ? ZapisOdkaz(s, out, do0, konec) : ZapisOdkaz2(s, out, do0, konec);
    s.od = do0 + 1 + static_cast<Pozice>(n);
    return result;
}

}  // namespace citation
