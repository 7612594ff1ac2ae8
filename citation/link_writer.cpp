#include "citation/link_writer.hpp"

#include <algorithm>
#include <charconv>

#include "citation/block_output.hpp"
#include "citation/books.hpp"
#include "plinto/czech_text.hpp"

#ifndef ODKAZ_BIBLE_HOST
#define ODKAZ_BIBLE_HOST "bible.example.org"
#endif

namespace citation {

namespace {

void AppendNumber(std::string& to, int value)
{
    char digits[12];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error;
    to.append(digits, end);
}

// '<A HREF="', the base when cesta asks for it, and the page's name: the book in plain upper-case
// letters (UpCaseString(PlainForm(ret))) and ".HTM". Made once for each book in a row of anchors.
const std::string& Opening(const Odkaz& s, LinkOutput& out)
{
    AnchorScratch& c = out.anchor;
    if (c.opening.empty() || c.openingBook != s.ret.view() || c.openingCesta != s.cesta || c.openingEncoding != s.encoding) {
        c.opening.assign("<A HREF=\"");
        if (s.cesta) c.opening += out.base;
        const std::size_t name = c.opening.size();
        AppendPlainForm(c.opening, s.ret.view(), s.encoding);
        for (std::size_t i = name; i < c.opening.size(); ++i)
            c.opening[i] = static_cast<char>(plinto::UpCase(static_cast<std::uint8_t>(c.opening[i])));
        c.opening += ".HTM";
        c.openingBook.assign(s.ret.view());
        c.openingCesta = s.cesta;
        c.openingEncoding = s.encoding;
    }
    return c.opening;
}

// The anchor: opening, base, file, chapter, verse, middle, the visible text, closing; written
// with one write. A verse is addressed only within a chapter: without one the address is the
// book's page.
std::size_t WriteAnchor(const Odkaz& s, LinkOutput& out, Pozice do0, Pozice konec)
{
    std::string& a = out.anchor.text;
    a.assign(Opening(s, out));
    if (s.kapitola > 0) {
        a += '#';
        AppendNumber(a, s.kapitola);
        if (s.vers > 0) {
            a += ':';
            AppendNumber(a, s.vers);
        }
    }
    a += "\">";
    const std::size_t length = static_cast<std::size_t>(konec - do0);
    a.append(reinterpret_cast<const char*>(s.pole.data()) + do0, length);
    a += "</A>";
    out.g.Write(reinterpret_cast<const std::uint8_t*>(a.data()), a.size());
    return length;
}

}  // namespace

std::string BaseAddress(std::string_view host)
{
    std::string base("http://");
    base += host;
    base += "/~mirtok/BIBLE/";
    return base;
}

std::string_view BuiltInHost() { return ODKAZ_BIBLE_HOST; }

std::size_t ZapisOdkaz(const Odkaz& s, LinkOutput& out, Pozice do0, Pozice konec)
{
    return WriteAnchor(s, out, do0, konec);
}

std::size_t ZapisOdkaz2(const Odkaz& s, LinkOutput& out, Pozice do0, Pozice konec)
{
    return WriteAnchor(s, out, do0, konec);
}

std::string_view DiagnosticDump(const Odkaz& s, Pozice od0, Pozice do0)
{
    const Pozice from = std::max<Pozice>(do0 - 40, 1);
    const Pozice to = std::min<Pozice>(od0 + 5, s.pocet);
    if (from > to) return {};
    return {reinterpret_cast<const char*>(s.pole.data()) + (from - 1), static_cast<std::size_t>(to - from + 1)};
}

Pozice Zapis2(Odkaz& s, LinkOutput& out, Pozice do0, std::uint8_t odkaz, Pozice konec)
{
    const Pozice od0 = s.od;
    Pozice result;
    // Nothing to copy (do0 = od0 - 1) is no fault: the anchor begins right at the copy position.
    if (od0 <= do0 + 1) {
        Zapis(out.g, s.pole.data() + (od0 - 1), static_cast<std::size_t>(do0 + 1 - od0));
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
