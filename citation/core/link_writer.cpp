// Zapis2 and the two anchor writers: the copy up to an anchor through the block output, the
// anchor itself built in scratch space and written with one write.
#include "citation/core/link_writer.hpp"

#include <algorithm>
#include <array>
#include <bit>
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

// The page's name: the book's page for a form beyond the table (a numbered one written apart
// among them), else the form in plain upper-case letters, as the table names its pages. A book
// without a page (Jude) has none. out has room for the longer of the page and the form.
char* PutPage(char* out, const Odkaz& s)
{
    if (!s.page.empty()) {
        std::memcpy(out, s.page.data(), s.page.size());
        return out + s.page.size();
    }
    if (s.citation.form == BookForm::Beyond || s.citation.form == BookForm::BeyondEveryday) return out;
    const std::string_view form = s.ret.view();
    if (s.encoding == PageEncoding::Windows1250 && form.size() <= 8) {
        // The string keeps room for 255 bytes, so eight of them may be read whatever its length;
        // out has room for eight. Eight at once: no loop that ends at the form's length.
        TablePageName1250Of8(form.data(), out);
        return out + form.size();
    }
    return out + TablePageNameInto(form, s.encoding, out);
}

void AppendPage(std::string& to, const Odkaz& s)
{
    if (!s.page.empty()) {
        to += s.page;
        return;
    }
    char name[String255::kCapacity];
    to.append(name, static_cast<std::size_t>(PutPage(name, s) - name));
}

// '<A HREF="' and the address the template gives. The page's name is PutPage's; it and
// the OSIS code are found once for each book in a row of anchors.
const std::string& TemplatedOpening(const Odkaz& s, LinkOutput& out)
{
    AnchorScratch& c = out.anchor;
    if (c.templateBook.empty() || c.templateBook != s.ret.view() || c.templatePage != s.page ||
        c.templateEncoding != s.encoding) {
        c.page.clear();
        AppendPage(c.page, s);
        const BibleBook* book = BookInForce(s);
        c.osis = book ? book->osis : std::string_view();
        c.usfm = book ? book->usfm : std::string_view();
        c.templateBook.assign(s.ret.view());
        c.templatePage = s.page;
        c.templateEncoding = s.encoding;
    }
    c.templated.assign(kAnchorOpening);
    out.address->Append(c.templated, {c.page, c.osis, c.usfm, s.kapitola, s.kapitola > 0 ? s.vers : 0});
    return c.templated;
}

// The numbers below 256 (every chapter and verse the rules parse) as they stand in memory on a
// little-endian machine: the digits from the lowest byte, their count in the highest.
constexpr std::array<std::uint32_t, 256> MakeSmallNumbers()
{
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t v = 0; v < 256; ++v) {
        const std::uint32_t digits = 1 + (v >= 10) + (v >= 100);
        const std::uint32_t packed = (0x30u + v / 100) | ((0x30u + v / 10 % 10) << 8) | ((0x30u + v % 10) << 16);
        t[v] = (packed >> (8 * (3 - digits))) | (digits << 24);
    }
    return t;
}
constexpr std::array<std::uint32_t, 256> kSmallNumbers = MakeSmallNumbers();

// A chapter's or a verse's number, positive and of at most five digits; one below 256 is looked
// up and stored as four bytes (w has room for five).
[[gnu::always_inline]] inline char* PutNumber(char* w, int n)
{
    if (n >= 256 || std::endian::native != std::endian::little) return std::to_chars(w, w + 5, n).ptr;
    const std::uint32_t entry = kSmallNumbers[static_cast<std::size_t>(n)];
    std::memcpy(w, &entry, sizeof entry);
    return w + (entry >> 24);
}

// The anchor: opening, base, file, chapter, verse, middle, the visible text, closing; written
// with one write. A verse is addressed only within a chapter: without one the address is the
// book's page. Built with memcpy on the stack, or for a long one in scratch space that only grows.
// Inlined into Zapis2, which writes every anchor of a conversion.
[[gnu::always_inline]] inline std::size_t WriteAnchor(const Odkaz& s, LinkOutput& out, Pozice do0, Pozice konec)
{
    const std::string* templated = out.address ? &TemplatedOpening(s, out) : nullptr;
    const std::size_t length = static_cast<std::size_t>(konec - do0);
    constexpr std::size_t kNumbers = 2 * 6;  // "#", ":" and two numbers of at most 5 digits
    const std::size_t opening = templated ? templated->size()
                                          : kAnchorOpening.size() + (s.cesta ? out.base.size() : 0) +
            std::max(s.page.size(), s.ret.size()) + kBookPageSuffix.size() + kNumbers;
    constexpr std::size_t kShortText = 32;
    const std::size_t most = opening + kAnchorMiddle.size() + std::max(length, kShortText) + kAnchorClosing.size();
    char local[512];
    char* const start = most <= sizeof local ? local : out.anchor.Room(most);
    char* w = start;
    auto put = [&w](std::string_view text) {
        std::memcpy(w, text.data(), text.size());
        w += text.size();
    };
    if (templated) {
        put(*templated);
    } else {
        put(kAnchorOpening);
        if (s.cesta) put(out.base);
        w = PutPage(w, s);
        put(kBookPageSuffix);
        if (s.kapitola > 0) {
            *w++ = '#';
            w = PutNumber(w, s.kapitola);
            if (s.vers > 0) {
                *w++ = ':';
                w = PutNumber(w, s.vers);
            }
        }
    }
    const char* href = start + kAnchorOpening.size();
    const std::size_t hrefLength = static_cast<std::size_t>(w - href);
    put(kAnchorMiddle);
    const char* text = reinterpret_cast<const char*>(s.pole.data()) + do0;
    if (length <= kShortText && s.pole.size() - static_cast<std::size_t>(do0) >= kShortText) {
        // Most texts are short: 32 bytes copied whatever the length, without a call (the room
        // is there, and what lies past the text is overwritten).
        std::memcpy(w, text, kShortText);
        w += length;
    } else {
        put({text, length});
    }
    put(kAnchorClosing);
    ++out.anchors;
    if (out.listener) {
        // The record's chapter and verse are the address's: a verse without a chapter is not in it.
        const int verse = s.kapitola > 0 ? s.vers : 0;
        out.listener->Anchor(
            {static_cast<std::size_t>(do0), length, s.ret.view(), s.kapitola, verse, {href, hrefLength}, BookOsis(s)});
    }
    out.g.Write(reinterpret_cast<const std::uint8_t*>(start), static_cast<std::size_t>(w - start));
    return length;
}

}  // namespace

const BibleBook* BookInForce(const Odkaz& s)
{
    if (s.book < Books().size()) return &Books()[s.book];
    std::string plain;
    AppendBaseLetters(plain, s.ret.view(), s.encoding);
    const std::optional<BookId> book = BookOfTableAbbreviation(plain);
    return book ? &Books()[*book] : nullptr;
}

std::string_view BookOsis(const Odkaz& s)
{
    const BibleBook* book = BookInForce(s);
    return book ? book->osis : std::string_view();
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

Pozice Zapis2(Odkaz& s, LinkOutput& out, Pozice do0, [[maybe_unused]] AnchorKind odkaz, Pozice konec)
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
    // Both kinds of anchor have one form, written here without a call of its own.
    const std::size_t n = WriteAnchor(s, out, do0, konec);
    s.od = do0 + 1 + static_cast<Pozice>(n);
    return result;
}

}  // namespace citation
