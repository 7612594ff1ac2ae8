// The library's C calls give what the C++ calls give, and turn every failure into a code and a
// message: nothing thrown leaves them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "odkaz/odkaz.h"
#include "odkaz/odkaz.hpp"

namespace {

// Mixes a verse list with a range, a chapter without a verse and a numbered book, and ends in
// CRLF, so line ends are compared as well.
const std::string kWorkedExample = "<P>Viz Gn 1,2-5.7; Mt 5 a 1K 13,4.</P>\r\n";

// One call of odkaz_convert: its status, output and message, the library's memory given back.
struct Converted {
    int status = -1;
    std::string output;
    // Kept apart from the string, which cannot tell NULL from an empty output: a failed call gives
    // NULL, an empty page gives an empty string.
    bool outputNull = false;
    std::string message;
    bool messageNull = false;
};

Converted ConvertInC(std::string_view page, const odkaz_options* options)
{
    Converted r;
    // Starts as a non-null junk address, as does message, so that a call which leaves an out
    // parameter unwritten is noticed. The call has to set them on failure too, since the code
    // below reads and frees whatever they hold.
    char* output = reinterpret_cast<char*>(1);
    char* message = reinterpret_cast<char*>(1);
    std::size_t length = 99;
    r.status = odkaz_convert(page.data(), page.size(), options, &output, &length, &message);
    r.outputNull = output == nullptr;
    r.messageNull = message == nullptr;
    if (output) {
        // The terminator lies just past the reported length, which does not count it.
        EXPECT_EQ(output[length], '\0');
        // Copied by length, because the page and so its output may contain NUL bytes at which a
        // plain C string would end.
        r.output.assign(output, length);
    } else {
        // On failure the starting value 99 must have been overwritten with 0.
        EXPECT_EQ(length, 0u);
    }
    if (message) r.message = message;
    // Freed only after both texts were copied into r. Either pointer may be NULL here.
    odkaz_free(output);
    odkaz_free(message);
    return r;
}

TEST(CInterface, ConvertGivesTheCppBytes)
{
    odkaz_options options;
    odkaz_options_init(&options);
    Converted r = ConvertInC(kWorkedExample, &options);
    EXPECT_EQ(r.status, ODKAZ_OK);
    EXPECT_TRUE(r.messageNull);
    EXPECT_EQ(r.output, odkaz::convert(kWorkedExample));
    // NULL options must behave like a structure fresh from odkaz_options_init.
    EXPECT_EQ(ConvertInC(kWorkedExample, nullptr).output, r.output);

    options.absolute = 1;
    options.host = "www.example.cz";
    odkaz::Options cpp;
    cpp.absolute = true;
    cpp.host = "www.example.cz";
    EXPECT_EQ(ConvertInC(kWorkedExample, &options).output, odkaz::convert(kWorkedExample, cpp));

    // Starts again from the defaults; otherwise absolute and host from the block above would still
    // be set, while cpp is reset below.
    odkaz_options_init(&options);
    options.url = "https://example.cz/{osis}[/{chapter}][#v{verse}]";
    options.books = "all";
    // One form to a line: the spelling on the page, a tab, then the book's name as {osis} writes
    // it.
    options.book_forms = "Jn\tJohn\n1 Jn\t1John\n";
    cpp = {};
    cpp.url = options.url;
    cpp.books = options.books;
    cpp.book_forms = options.book_forms;
    const std::string page = "Jn 3,16; 1 Jn 1,9; Žalm 23; Mt 5";
    r = ConvertInC(page, &options);
    EXPECT_EQ(r.output, odkaz::convert(page, cpp));
    // Equality alone would also hold if both calls ignored the options, so one address is checked
    // outright: "1 Jn 1,9" fills {osis} with 1John, {chapter} with 1 and {verse} with 9, and the
    // square brackets do not appear.
    EXPECT_NE(r.output.find("https://example.cz/1John/1#v9"), std::string::npos) << r.output;

    // Bytes past a NUL are the page's too.
    const std::string withNul("Mt 5\0Gn 1,2", 11);
    // The length of 11 is 4 bytes of "Mt 5", the NUL and 6 bytes of "Gn 1,2"; a call that stopped
    // at the NUL would lose the second citation.
    EXPECT_EQ(ConvertInC(withNul, nullptr).output, odkaz::convert(withNul));
    // An empty string_view passes a null pointer with size 0, which is a valid empty page and
    // still yields a non-null output.
    EXPECT_EQ(ConvertInC({}, nullptr).status, ODKAZ_OK);
    EXPECT_FALSE(ConvertInC({}, nullptr).outputNull);
}

TEST(CInterface, CitationsInOneBlock)
{
    odkaz_citation* list = nullptr;
    std::size_t count = 0;
    ASSERT_EQ(odkaz_find_citations(kWorkedExample.data(), kWorkedExample.size(), nullptr, &list, &count, nullptr), ODKAZ_OK);
    const std::vector<odkaz::Citation> expected = odkaz::find_citations(kWorkedExample);
    // ASSERT rather than EXPECT, because the loop indexes both lists with the same i and would run
    // past the shorter one.
    ASSERT_EQ(count, expected.size());
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].offset, expected[i].offset);
        EXPECT_EQ(list[i].length, expected[i].length);
        EXPECT_STREQ(list[i].book, expected[i].book.c_str());
        EXPECT_EQ(list[i].chapter, expected[i].chapter);
        EXPECT_EQ(list[i].verse, expected[i].verse);
        EXPECT_STREQ(list[i].href, expected[i].href.c_str());
        EXPECT_STREQ(list[i].osis, expected[i].osis.c_str());
    }
    // One call gives back the whole list. The strings in its entries are not freed one by one, so
    // they must be read before this.
    odkaz_free(list);

    // Finding nothing is a success, yet the list is NULL and the count 0. The junk starting values
    // show that the call writes both; callers have to judge failure by the code, not by the
    // pointer.
    list = reinterpret_cast<odkaz_citation*>(1);
    count = 7;
    const std::string_view plain = "<P>1,2 a 3</P>";
    EXPECT_EQ(odkaz_find_citations(plain.data(), plain.size(), nullptr, &list, &count, nullptr), ODKAZ_OK);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(count, 0u);
}

TEST(CInterface, ErrorsAreCodesWithAMessage)
{
    struct Case {
        const char* url;
        const char* books;
        const char* forms;
        std::string_view says;
    };
    // Each case breaks one option: a brace that is not closed, an unknown name after a known one,
    // and a bad book name on the second line. The other fields are NULL, which must count as not
    // set, since the message has to point at the broken one.
    const Case cases[] = {
        {"x{chapter", nullptr, nullptr, "{"},
        {nullptr, "table,apocrypha", nullptr, "apocrypha"},
        {nullptr, nullptr, "Jn\tJohn\n1 Jn\tJohn1\n", "line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        odkaz_options options;
        odkaz_options_init(&options);
        options.url = c.url;
        options.books = c.books;
        options.book_forms = c.forms;
        const Converted r = ConvertInC("Mt 5", &options);
        EXPECT_EQ(r.status, ODKAZ_BAD_OPTIONS);
        EXPECT_TRUE(r.outputNull);
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;

        // The junk values prove that a failed call resets both results instead of leaving them as
        // they were.
        odkaz_citation* list = reinterpret_cast<odkaz_citation*>(1);
        std::size_t count = 7;
        char* message = nullptr;
        EXPECT_EQ(odkaz_find_citations("Mt 5", 4, &options, &list, &count, &message), ODKAZ_BAD_OPTIONS);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(count, 0u);
        // Has to stop the test here, as a string_view must not be built from a null pointer.
        ASSERT_NE(message, nullptr);
        EXPECT_NE(std::string_view(message).find(c.says), std::string_view::npos) << message;
        odkaz_free(message);
        // No message asked for: the code alone.
        EXPECT_EQ(odkaz_find_citations("Mt 5", 4, &options, &list, &count, nullptr), ODKAZ_BAD_OPTIONS);
    }
}

// A null page is refused only when its length is not zero, and the result pointers are required,
// each one tried in turn. The message pointer may be NULL.
TEST(CInterface, NullPointersAreBadArguments)
{
    char* output = nullptr;
    std::size_t length = 0;
    char* message = nullptr;
    EXPECT_EQ(odkaz_convert(nullptr, 3, nullptr, &output, &length, &message), ODKAZ_BAD_ARGUMENT);
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string_view(message).find("NULL"), std::string_view::npos);
    odkaz_free(message);
    EXPECT_EQ(odkaz_convert("Mt 5", 4, nullptr, nullptr, &length, nullptr), ODKAZ_BAD_ARGUMENT);
    EXPECT_EQ(odkaz_convert("Mt 5", 4, nullptr, &output, nullptr, nullptr), ODKAZ_BAD_ARGUMENT);
    // Still NULL after the refused calls, so there is nothing to free.
    EXPECT_EQ(output, nullptr);
    std::size_t count = 0;
    EXPECT_EQ(odkaz_find_citations("Mt 5", 4, nullptr, nullptr, &count, nullptr), ODKAZ_BAD_ARGUMENT);
    odkaz_citation* list = nullptr;
    EXPECT_EQ(odkaz_find_citations("Mt 5", 4, nullptr, &list, nullptr, nullptr), ODKAZ_BAD_ARGUMENT);
    // An empty page needs no bytes.
    EXPECT_EQ(odkaz_find_citations(nullptr, 0, nullptr, &list, &count, nullptr), ODKAZ_OK);
    // Freeing NULL must do nothing, so callers can free without a check.
    odkaz_free(nullptr);
}

// Wrapped in a string_view so that characters are compared, not addresses.
TEST(CInterface, Version) { EXPECT_EQ(std::string_view(odkaz_version()), odkaz::kVersion); }

}  // namespace
