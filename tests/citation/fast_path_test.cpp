// The fast path of the conversion: the block classification in every form agrees with the
// byte-by-byte one and holds every byte it must, the two-byte filter lets every book through,
// and skipping the items before a book changes no output (the reference path parses every item).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "citation/core/bible_books.hpp"
#include "citation/core/book_forms.hpp"
#include "citation/core/book_lookup.hpp"
#include "citation/core/books.hpp"
#include "citation/core/byte_classes.hpp"
#include "citation/core/conversion.hpp"
#include "testing/conversion_case.hpp"

namespace citation {
namespace {

// Every kernel this processor runs, not only the one the dispatch picks.
TEST(ByteClasses, BlockFormAgreesWithTheBytes)
{
    ASSERT_FALSE(AvailablePaths().empty());
    EXPECT_EQ(AvailablePaths().back(), ClassifyPath::Scalar);
    for (ClassifyPath path : AvailablePaths()) {
        SCOPED_TRACE(PathName(path));
        std::mt19937 rng(7);
        std::string block(kBlock, '\0');
        for (int round = 0; round < 2000; ++round) {
            for (char& c : block) c = static_cast<char>(rng());
            if (round < 4) {  // every byte value once
                for (std::size_t i = 0; i < kBlock; ++i) block[i] = static_cast<char>(round * kBlock + i);
            }
            for (bool utf8 : {false, true}) {
                const auto* p = reinterpret_cast<const std::uint8_t*>(block.data());
                const BlockMasks a = ClassifyBlockWith(path, p, utf8);
                const BlockMasks b = ClassifyBytes(p, kBlock, utf8);
                ASSERT_EQ(a.capital, b.capital);
                ASSERT_EQ(a.number, b.number);
                ASSERT_EQ(a.delimiter, b.delimiter);
                ASSERT_EQ(a.lessThan, b.lessThan);
                ASSERT_EQ(a.greaterThan, b.greaterThan);
                ASSERT_EQ(a.mark, b.mark);
                ASSERT_EQ(a.nbspLead, b.nbspLead);
                ASSERT_EQ(a.nbspByte, b.nbspByte);
                ASSERT_EQ(a.digit, b.digit);
                ASSERT_EQ(a.ampersandOrQuote, b.ampersandOrQuote);
                const QuoteMasks qa = ClassifyQuotesWith(path, p), qb = ClassifyQuoteBytes(p, kBlock);
                ASSERT_EQ(qa.doubleQuote, qb.doubleQuote);
                ASSERT_EQ(qa.singleQuote, qb.singleQuote);
                ASSERT_EQ(qa.equals, qb.equals);
                ASSERT_EQ(a.markupNext, b.markupNext);
                ASSERT_EQ(a.lookCloser, b.lookCloser);
            }
        }
    }
}

// A test that chooses a kernel leaves the one chosen before it, even when it fails midway.
TEST(ByteClasses, ChoosingAKernelForATestLastsItsScope)
{
    const ClassifyPath before = ChosenPath();
    for (ClassifyPath path : AvailablePaths()) {
        {
            const ScopedPathForTesting chosen(path);
            EXPECT_EQ(ChosenPath(), path);
        }
        EXPECT_EQ(ChosenPath(), before);
    }
}

TEST(ByteClasses, EveryFirstByteOfABookMayBeginOne)
{
    for (bool utf8 : {false, true}) {
        const PageEncoding encoding = utf8 ? PageEncoding::Utf8 : PageEncoding::Windows1250;
        for (int first = 0; first < 256; ++first)
            for (int second = 0; second < 256; ++second) {
                const auto a = static_cast<std::uint8_t>(first);
                if (!StartPairs(encoding).Allows(a, static_cast<std::uint8_t>(second))) continue;
                const BlockMasks m = ClassifyBytes(&a, 1, utf8);
                EXPECT_NE(m.capital | m.number, 0u) << first;
                break;
            }
    }
}

// Every abbreviation in every spelling a page may use, alone and against a chapter, passes the
// two-byte filter and its lengths.
TEST(BookStartPairs, LetEveryBookThrough)
{
    // The letters with diacritics whose plain letters begin or continue an abbreviation.
    const std::vector<std::pair<char, std::vector<std::string>>> spellings = {
        {'Z', {"\x8E", "\xC5\xBD"}}, {'R', {"\xD8", "\xC5\x98"}}, {'r', {"\xF8", "\xC5\x99"}}, {'S', {"\x8A", "\xC5\xA0"}},
        {'i', {"\xED", "\xC3\xAD"}}, {'a', {"\xE1", "\xC3\xA1"}}, {'e', {"\xE9", "\xC3\xA9"}}, {'z', {"\x9E", "\xC5\xBE"}},
        {'T', {"\x8D", "\xC5\xA4"}}, {'L', {"\xBC", "\xC4\xBD"}}, {'D', {"\xCF", "\xC4\x8E"}}, {'E', {"\xC9", "\xC3\x89"}},
    };
    std::vector<std::string> books;
    for (const TableAbbreviation& a : TableAbbreviations()) books.emplace_back(a.plain);
    ASSERT_EQ(books.size(), 75u);
    for (bool utf8 : {false, true}) {
        const PageEncoding encoding = utf8 ? PageEncoding::Utf8 : PageEncoding::Windows1250;
        for (const std::string& book : books) {
            std::vector<std::string> forms = {book};
            for (const auto& [plain, written] : spellings)
                for (std::size_t k = 0; k < 2 && k < book.size(); ++k)
                    if (book[k] == plain) forms.push_back(book.substr(0, k) + written[utf8 ? 1 : 0] + book.substr(k + 1));
            for (const std::string& form : forms) {
                if (!IsBookAbbreviation(form, encoding)) continue;
                for (const std::string& after :
                     {std::string(), std::string(" "), std::string("5,1"), std::string(utf8 ? "\xC2\xA0" : "\xA0"),
                      std::string("<"), std::string("&nbsp;")}) {
                    const std::string item = form + after;
                    const auto second = item.size() > 1 ? static_cast<std::uint8_t>(item[1]) : std::uint8_t{0};
                    EXPECT_TRUE(StartPairs(encoding).Allows(static_cast<std::uint8_t>(item[0]), second))
                        << item << (utf8 ? " in UTF-8" : " in Windows-1250");
                    // and the skip's lengths leave room for its letters
                    const BookStartLengths& lengths = TableForms().StartLengths(encoding);
                    EXPECT_GE(lengths.Longest(static_cast<std::uint8_t>(item[0]), second), form.size())
                        << item << (utf8 ? " in UTF-8" : " in Windows-1250");
                    // and so do its first byte's windows (all of them for eight bytes or more)
                    const std::uint8_t window = lengths.StopWindows()[static_cast<std::uint8_t>(item[0])];
                    EXPECT_TRUE(form.size() >= 8 ? window == 0xFF : (window >> (form.size() - 1) & 1) != 0)
                        << item << (utf8 ? " in UTF-8" : " in Windows-1250");
                }
            }
        }
    }
}

// Pages from pieces that sit on the skip's edges: books right after every kind of delimiter and
// context byte, books against their chapters, marks, entities, tags, the UTF-8 non-breaking
// space, long runs without a book, at every offset within a block.
std::string Page(std::mt19937& rng, bool utf8)
{
    static const std::vector<std::string> pieces = {
        "Gn",
        "Mt",
        "1K",
        "2Kr",
        "J",
        "Z",
        "\x8E",
        "\xC5\xBD",
        "P\xF8",
        "P\xC5\x99",
        "Iz",
        "Izrael",
        "Pavel",
        "1J5,1",
        "Gn1:2",
        "J5,1",
        "3Jan",
        "1",
        "12",
        "5,",
        "3,4",
        "2-5",
        "1,2.7",
        "10:32",
        "20b",
        " ",
        " ",
        " ",
        "\r\n",
        "\t",
        "(",
        ")",
        ";",
        "[",
        "]",
        "*",
        "^",
        "~",
        "#",
        "+",
        "++",
        "%",
        "+5",
        "&",
        "&nbsp;",
        "&NBSP;",
        "&#160;",
        "&amp;",
        "\xA0",
        "\xC2\xA0",
        "\xC2",
        "<",
        "< ",
        "<P>",
        "</p>",
        "<a href=x>Gn 1,2</a>",
        "<!-- Mt 5 -->",
        "<b>",
        ">",
        "slovo",
        "kniha",
        "\x9E"
        "e",
        "\xE8ten\xED",
        "\x96",
        ".",
        ",",
        "-",
        ":",
        "\"",
        "'",
        "=",
        "_",
        "\\",
        "{",
        "}",
        "\x7F",
        "\x01",
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
        "Abd",
        "Daniel",
        "Judit",
        "Kaz",
        "Sk",
        "\xBCk",
        "\xC4\xBDv",
        "\xCFt",
        "\xC9x",
        "\xC3\x89x",
        "\x8Ak",
        "\xC5\xA0k",
        "<A HREF=y>J 3</A >",
        "<a/>",
        "</a>",
        "<script>Mt 5</script>",
        "<SCRIPT x>",
        "</Script>",
        "<title>",
        "</TITLE>",
        "<style>Gn 1</style>",
        "<textarea>",
        "</textarea>",
        "<span>",
        "<table>",
        "<!DOCTYPE html>",
        "<?x?>",
        "<?php $a->b(\"Mt 5\"); ?>",
        "<span title=\"<b>Gn 1,2</b>\">",
        "<p x='>Mt 5 ' y=\"'\">",
        "<p a= \">\" b=c>",
        "<p a\"b c='>'>",
        "<i title=\"",
        "\"",
        "'>",
        "=",
    };
    std::string page = utf8 ? "<meta charset=utf-8>" : "";
    const int length = std::uniform_int_distribution<int>(0, 200)(rng);
    for (int k = 0; k < length; ++k) page += testing::Pick(rng, pieces);
    return page;
}

// Cases the fuzzer found, and their neighbours: both paths agree on each.
TEST(FastPath, EdgeCasesAgree)
{
    const std::string utf8 = "<meta charset=utf-8>";
    const std::string cases[] = {
        utf8 + "\xC5= 23,1",  // a lead byte without a continuation byte is no letter
        utf8 + "\xC5\xBD 23,1",  // "Ž"
        utf8 + "x \xC5",  // a lead byte at the end
        "x <1J5,1 y",  // a "<" before no markup ends an item
        "x J<1J5,1 y",
        "<b>Gn 1,2</b><i>Mt 5</i>",  // tags right against each other
        "<img alt=\"<a\">Gn 1,2</a>",  // an opaque element's name inside a tag
        "<P>" + std::string(58, 'x') + " Gn 1,2",  // a book across a block's edge
        std::string(63, ' ') + "<P>Gn 1,2",
        std::string(62, ' ') + "&nbsp;Gn 1,2",
        std::string(63, ' ') + "+Iz 5,1",
    };
    for (const std::string& page : cases) {
        EXPECT_EQ(ConvertToString(page), testing::ReferenceOutput(page)) << page;
    }
    EXPECT_FALSE(IsBookAbbreviation("\xC5=", PageEncoding::Utf8));
    EXPECT_NE(ConvertToString(utf8 + "\xC5\xBD 23,1").find("Z.HTM#23:1"), std::string::npos);
}

// The fast path's shortcuts where they end: an item or an anchor's text right at the buffer's end
// around the lengths read at once (16 and 32 bytes), numbers of one to three digits, words
// after a citation that begin with a lower-case letter in either encoding.
TEST(FastPath, ShortcutsAgreeAtTheirEdges)
{
    const std::string utf8 = "<meta charset=utf-8>";
    std::vector<std::string> cases = {
        "Gn 1,2 slovo Mt 5",
        "Gn 1,2 \x9E"
        "ena Mt 5",  // "žena"
        "Gn 1,2 \xE8ten\xED 3,4",  // "čtení", then what was a verse
        utf8 +
            "Gn 1,2 \xC5\xBE"
            "ena 3,4",
        utf8 + "Gn 1,2 \xC3\xA4x 3,4",  // "ä": no letter of the code tables
        "Gn 1, z5,1 J5,1 \x9E"
        "5,1 \x8E"
        "5,1",  // lower-case letters against numbers, "Ž5,1"
        "\x8E 9 \x8E 10 \x8E 99,9 \x8E 100,5 \x8E 119,176 \x8E 150,6",  // the Psalms
    };
    // A verse's value, with and without a suffix, where it stops fitting a byte and three digits:
    // the verse after it is linked only when the value was no verse at all.
    for (const char* verse : {"255", "256", "255b", "256b", "999n", "1234", "1234b", "007b", "0", "0b"})
        cases.push_back(std::string("Gn 1,") + verse + ".3");
    for (const std::string& book : {std::string("Gn"), std::string("1K"), utf8 + "\xC5\xBD"}) {
        for (std::size_t verses = 1; verses <= 20; ++verses) {
            std::string list = book + " 1,1";
            for (std::size_t k = 1; k < verses; ++k) list += "." + std::to_string(k + 1);
            cases.push_back(list);  // the item ends the buffer
            cases.push_back("x " + list + " y");
            cases.push_back(book + "\n" + std::string(verses, ' ') + "1,2");  // a long anchor text at the end
        }
    }
    for (const std::string& page : cases) {
        EXPECT_EQ(ConvertToString(page), testing::ReferenceOutput(page)) << page;
    }
    EXPECT_NE(ConvertToString("\x8E 119,176").find("Z.HTM#119:176\">\x8E 119,176</A>"), std::string::npos);
}

// The skip with every kernel this processor runs.
TEST(FastPath, SkippingGivesTheReferencePathsOutput)
{
    for (ClassifyPath path : AvailablePaths()) {
        SCOPED_TRACE(PathName(path));
        const ScopedPathForTesting chosen(path);
        std::mt19937 rng(20261223);
        for (int round = 0; round < 6000; ++round) {
            const std::string page = Page(rng, round % 4 == 3);
            ASSERT_EQ(ConvertToString(page), testing::ReferenceOutput(page)) << page;
        }
    }
}

// A form of eight bytes or more with no stop within the eight bytes after its first: its first
// byte's window lets it through at every offset in a block, with every kernel. A window that
// covers the eighth byte covers all of them.
TEST(FastPath, LongFormsPassTheirWindowsAtEveryOffset)
{
    const std::shared_ptr<const BookForms> all = BookFormsFor("all", {}, false);
    for (PageEncoding encoding : {PageEncoding::Windows1250, PageEncoding::Utf8})
        for (std::uint8_t window : all->StartLengths(encoding).StopWindows())
            EXPECT_TRUE((window & 0x80) == 0 || window == 0xFF) << static_cast<int>(window);
    std::vector<std::string> forms;
    for (const BookFamily& family : Families())
        for (const BookFormRecord& r : family.forms)
            if (r.form.size() >= 9 && r.form.substr(0, 9).find_first_of(" .0123456789") == std::string_view::npos)
                forms.emplace_back(r.form);
    ASSERT_FALSE(forms.empty());
    ConversionOptions options;
    options.forms = all.get();
    for (ClassifyPath path : AvailablePaths()) {
        SCOPED_TRACE(PathName(path));
        const ScopedPathForTesting chosen(path);
        for (const std::string& form : forms)
            for (std::size_t offset = 0; offset <= kBlock; ++offset) {
                const std::string page = std::string(offset, 'x') + " " + form + " 2,1.";
                ASSERT_EQ(ConvertToString(page, options), testing::ReferenceOutput(page, options)) << page;
            }
    }
}

// Markup that opens with the last byte of a block, the byte after it deciding what it is: a
// comment or an opaque element hides its citation, a tag only itself, a lone "<" nothing; also
// where the buffer ends within the name.
TEST(FastPath, MarkupOpeningAtABlocksEndAgrees)
{
    const std::vector<std::string> openings = {
        "<a href=\"x\">Gn 1,2</a> Mt 5",
        "<span title=\"a>b Gn 1,2\">Mt 5</span>",
        "<p class=\"x\" data-x='>' y=\"Gn 1,2\">Mt 5",
        "<p class=\"x\" title=\">Gn 1,2 \">Mt 5",
        "<p class=\"x\" title= \n'>Gn 1,2 '>Mt 5",
        "<p title=\"x\">Mt 5 <b title=\"Gn 1,2>\">",
        "<?php $a->b(\"Gn 1,2\"); ?> Mt 5",
        "<!-- Gn 1,2 --> Mt 5",
        "<script>Gn 1,2</script> Mt 5",
        "<SPAN>Gn 1,2</SPAN>",
        "<title>Gn 1,2</title> Mt 5",
        "<abbr>Gn 1,2</abbr>",
        "< Gn 1,2",
        "<1J5,1",
        "<a",
        "<!-",
        "<",
    };
    for (ClassifyPath path : AvailablePaths()) {
        SCOPED_TRACE(PathName(path));
        const ScopedPathForTesting chosen(path);
        for (const std::string& opening : openings)
            for (std::size_t offset = kBlock - 3; offset <= 2 * kBlock; ++offset) {
                const std::string page = std::string(offset, 'x') + opening;
                ASSERT_EQ(ConvertToString(page), testing::ReferenceOutput(page)) << page;
            }
    }
}

}  // namespace
}  // namespace citation
