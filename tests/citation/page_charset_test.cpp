// The charsets of pages: which one a page is in, by its byte-order mark, its declaration or its
// bytes; an ISO-8859-2 page linked as its Windows-1250 twin with its own bytes kept, through the
// item loop, in chunks and in the list of anchors; a page in a charset not read refused whole.
#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "citation/core/book_lookup.hpp"
#include "citation/core/chunked_conversion.hpp"
#include "citation/core/conversion.hpp"
#include "citation/core/page_bytes.hpp"
#include "citation/core/page_encoding.hpp"
#include "plinto/text/code_pages.hpp"
#include "testing/anchor_text.hpp"

namespace citation {
namespace {

using testing::A;

std::span<const std::uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

PageCharset Detect(std::string_view page) { return DetectPageCharset(Bytes(page)); }

// The text in another code page, by the C library's iconv; every character must be there.
std::string Recode(const std::string& text, const char* from, const char* to)
{
    const iconv_t converter = iconv_open(to, from);
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << from << " to " << to;
    std::string out(text.size() * 4, '\0');
    char* in = const_cast<char*>(text.data());
    char* at = out.data();
    std::size_t inLeft = text.size(), outLeft = out.size();
    EXPECT_NE(iconv(converter, &in, &inLeft, &at, &outLeft), static_cast<std::size_t>(-1)) << text;
    iconv_close(converter);
    out.resize(out.size() - outLeft);
    return out;
}

std::string Replaced(std::string text, std::string_view what, std::string_view by)
{
    const std::size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), by);
    return text;
}

TEST(PageCharset, ByMarkDeclarationAndBytes)
{
    const std::string latin2 = "\x8E";  // a Windows-1250 byte, for the pages below
    const struct {
        std::string page;
        Charset charset;
        std::string unreadable;
    } cases[] = {
        {"\xEF\xBB\xBF<meta charset=iso-8859-2>", Charset::Utf8, ""},  // the mark wins
        {std::string("\xFF\xFE<\0p\0", 6), Charset::Windows1250, "UTF-16LE"},
        {std::string("\xFE\xFF\0<\0p", 6), Charset::Windows1250, "UTF-16BE"},
        {std::string("\xFF\xFE\0\0<\0\0\0", 8), Charset::Windows1250, "UTF-32LE"},
        {std::string("\0\0\xFE\xFF\0\0\0<", 8), Charset::Windows1250, "UTF-32BE"},
        {"<meta charset=\"iso-8859-2\">", Charset::Iso88592, ""},
        {"<META CHARSET='ISO-8859-2'>", Charset::Iso88592, ""},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=latin2\">", Charset::Iso88592, ""},
        {"<meta charset=L2>", Charset::Iso88592, ""},
        {"<meta charset=iso_8859-2>", Charset::Iso88592, ""},
        {"<meta charset=iso_8859-2:1987>", Charset::Iso88592, ""},
        {"<meta charset=csISOLatin2>", Charset::Iso88592, ""},
        {"<meta charset=iso-ir-101>", Charset::Iso88592, ""},
        {"<meta charset=ISO8859-2>", Charset::Iso88592, ""},
        {"<meta charset=iso88592>", Charset::Iso88592, ""},
        {"<meta charset=windows-1250>\xC5\xBD", Charset::Windows1250, ""},
        {"<meta charset=CP1250>", Charset::Windows1250, ""},
        {"<meta charset=us-ascii>" + latin2, Charset::Windows1250, ""},
        {"<meta charset=ASCII>", Charset::Windows1250, ""},
        {"<meta charset=UTF8>\x8E", Charset::Utf8, ""},
        {"<meta charset=\"utf-16\">", Charset::Windows1250, "utf-16"},
        {"<meta charset=UTF-32LE>", Charset::Windows1250, "UTF-32LE"},
        {"<meta http-equiv=Content-Type content='text/html;charset=KOI8-R'>", Charset::Windows1250, "KOI8-R"},
        {"<meta charset=iso-8859-5>", Charset::Windows1250, "iso-8859-5"},
        // Latin-1 cannot write Czech letters: read only where every byte is ASCII.
        {"<meta charset=iso-8859-1><p>Mt 5,3", Charset::Windows1250, ""},
        {"<meta charset=ISO-8859-1><p>\xE9 Mt 5,3", Charset::Windows1250, "ISO-8859-1"},
        {"<meta charset=windows-1252><p>" + latin2, Charset::Windows1250, "windows-1252"},
        // The first declaration counts; one with no name, or cut short by the 2,048 bytes, does not.
        {"<meta charset=l2><meta charset=utf-8>", Charset::Iso88592, ""},
        {"<meta charset=\"\"><meta charset=l2>", Charset::Iso88592, ""},
        {std::string(2036, ' ') + "charset=iso-8859-2" + latin2, Charset::Windows1250, ""},
        {std::string(2036, ' ') + "charset=l2>", Charset::Iso88592, ""},
    };
    for (const auto& c : cases) {
        const PageCharset found = Detect(c.page);
        EXPECT_EQ(found.unreadable, c.unreadable) << c.page;
        if (c.unreadable.empty()) {
            EXPECT_EQ(found.charset, c.charset) << c.page;
        }
    }
}

// Pages written in UTF-8 here, with "@" for the declared charset, in letters both code pages
// hold: Š Ť Ž Ľ and their small forms stand at other bytes in the two.
const char* const kTwinPages[] = {
    "<html><head><meta charset=\"@\"><title>Ž 1</title></head>\n"
    "<body><p>Ž 23,1 a Žd 11,1; viz též Př 3,5-7 a Šalamounův Kaz 3, 1-8, ťuk.</p>\n"
    "<p>žŽ 23,1 Ž 23,1ž Ž 119 ,105; Ľ 5 Mt 5,3ž; Žl 23,1, Židům 4,12, Žalm 23, Píseň písní 2,1</p></body></html>\n",
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=@\"></head>\n"
    // Non-breaking spaces, 0xA0 in both code pages.
    "<body>Jak psal Žalmista (Ž 150,6): 2. Šalamounova ... Sk 1, 8\u00A0a Ž\u00A0"
    "23,1.</body></html>\n",
};

const char* const kIso88592Names[] = {"iso-8859-2", "ISO-8859-2",  "latin2",     "l2",
                                      "iso_8859-2", "csisolatin2", "iso-ir-101", "ISO8859-2"};

// The anchors' list as text, the book in the page's own bytes; the offsets moved by shift, for a
// twin whose declared name is longer.
class Anchors : public AnchorListener {
public:
    explicit Anchors(std::size_t shift = 0) : shift_(shift) {}
    void Anchor(const AnchorRecord& a) override
    {
        text += std::to_string(a.offset + shift_) + "+" + std::to_string(a.length) + " " + std::string(a.book) + " " +
            std::string(a.href) + "\n";
    }
    std::string text;

private:
    std::size_t shift_;
};

TEST(Iso88592Page, LinkedAsItsWindows1250Twin)
{
    const std::shared_ptr<const BookForms> all = BookFormsFor("all", {}, false);
    for (const char* page : kTwinPages) {
        const std::string windows = Recode(Replaced(page, "@", "windows-1250"), "UTF-8", "WINDOWS-1250");
        for (const BookForms* forms : {static_cast<const BookForms*>(nullptr), all.get()}) {
            ConversionOptions options;
            options.forms = forms;
            Anchors windowsAnchors;
            options.listener = &windowsAnchors;
            const std::string windowsLinked = ConvertToString(windows, options);
            ASSERT_GT(windowsAnchors.text.size(), 0u);
            for (const char* name : kIso88592Names) {
                const std::string iso = Recode(Replaced(page, "@", name), "UTF-8", "ISO-8859-2");
                ASSERT_EQ(Detect(iso).charset, Charset::Iso88592) << name;
                Anchors isoAnchors(std::string_view("windows-1250").size() - std::string_view(name).size());
                options.listener = &isoAnchors;
                const std::string linked = ConvertToString(iso, options);
                EXPECT_EQ(linked, Recode(Replaced(windowsLinked, "windows-1250", name), "WINDOWS-1250", "ISO-8859-2"))
                    << name << "\n"
                    << page;
                EXPECT_EQ(isoAnchors.text, Recode(windowsAnchors.text, "WINDOWS-1250", "ISO-8859-2")) << name;
                EXPECT_EQ(ConvertToString(linked, options), linked) << name;
            }
        }
    }
}

TEST(Iso88592Page, DashesOfWindowsSoftwareAreDashes)
{
    // Pages labelled ISO-8859-2 by Windows software hold its dashes at 0x96 and 0x97.
    EXPECT_EQ(ConvertToString("<meta charset=iso-8859-2>\xAE 23,1\x96"
                              "3"),
              "<meta charset=iso-8859-2>" + A("Z.HTM#23:1", "\xAE 23,1") + "\x96" + A("Z.HTM#23:3", "3"));
    // And a letter stays a letter: "Ř" and "ž" around a book's form, as in Windows-1250.
    EXPECT_EQ(ConvertToString("<meta charset=iso-8859-2>\xBEMt 5 \xD8 3,23"),
              "<meta charset=iso-8859-2>\xBEMt 5 " + A("R.HTM#3:23", "\xD8 3,23"));
}

TEST(Iso88592Page, InChunksAsTheItemLoopWritesIt)
{
    std::string page = "<meta charset=\"iso-8859-2\">\n";
    while (page.size() < 200000) page += Recode(Replaced(kTwinPages[0], "@", "l2"), "UTF-8", "ISO-8859-2");
    for (const std::size_t chunk : {std::size_t(997), std::size_t(65536)}) {
        std::vector<std::size_t> starts;
        for (std::size_t at = chunk; at < page.size(); at += chunk) starts.push_back(at);
        MemorySink alone, chunked;
        Anchors aloneAnchors, chunkedAnchors;
        Odkaz s;
        InitOdkaz(s);
        LoadInput(s, Bytes(page));
        LinkOutput out{alone, nullptr, BaseAddress(BuiltInHost()), {}, &aloneAnchors};
        Preved(s, out);
        LoadInput(s, Bytes(page));
        LinkOutput inChunks{chunked, nullptr, BaseAddress(BuiltInHost()), {}, &chunkedAnchors};
        EXPECT_GT(ConvertInChunks(s, inChunks, 3, starts), 0u) << chunk;
        EXPECT_EQ(chunked.bytes(), alone.bytes()) << chunk;
        EXPECT_EQ(chunkedAnchors.text, aloneAnchors.text) << chunk;
        EXPECT_EQ(inChunks.anchors, out.anchors);
        EXPECT_NE(alone.bytes().find("\xAE"
                                     "d 11,1</A>"),
                  std::string::npos);
    }
}

TEST(Iso88592Page, MappedByTheVectorKernelAsByte)
{
    // Every byte at every place of a block, lengths that end inside a block, and in place.
    std::string bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>((b * 7 + round * 13) & 0xFF);
    const auto* from = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (const std::array<std::uint8_t, 256>* table : {&plinto::Iso88592ToWindows1250(), &plinto::Windows1250ToIso88592()})
        for (std::size_t length : {std::size_t(0), std::size_t(31), std::size_t(32), std::size_t(33), bytes.size()}) {
            std::vector<std::uint8_t> vector(length), byte(length), inPlace(from, from + length);
            MapBytes(from, length, vector.data(), *table);
            MapBytesOneByOne(from, length, byte.data(), *table);
            MapBytes(inPlace.data(), length, inPlace.data(), *table);
            EXPECT_EQ(vector, byte) << length;
            EXPECT_EQ(inPlace, byte) << length;
        }
}

TEST(UnreadableCharset, RefusedBeforeAnythingIsWritten)
{
    for (const std::string& page : {std::string("\xFF\xFEM\0t\0 \0"
                                                "5\0",
                                                10),
                                    std::string("<meta charset=koi8-r>Mt 5")}) {
        MemorySink sink;
        try {
            Convert(Bytes(page), sink);
            ADD_FAILURE() << page;
        } catch (const CharsetError& e) {
            EXPECT_EQ(std::string(e.what()), "cannot read charset " + Detect(page).unreadable);
        }
        EXPECT_EQ(sink.bytes(), "");
        Odkaz s;
        EXPECT_THROW(LoadInput(s, Bytes(page)), CharsetError);
    }
}

}  // namespace
}  // namespace citation
