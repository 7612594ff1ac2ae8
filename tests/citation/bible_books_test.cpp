// The book table: the house-table abbreviations, the site's pages and the chapter and verse bounds.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "citation/core/bible_books.hpp"

namespace citation {
namespace {

// An unknown code fails the test without stopping it; value_or(0) then hands back the first book,
// so the index stays valid and the caller's later checks run against that book.
const BibleBook& Book(std::string_view osis)
{
    const auto id = BookByOsis(osis);
    EXPECT_TRUE(id.has_value()) << osis;
    return Books()[id.value_or(0)];
}

std::string Upper(std::string_view s)
{
    // toupper is undefined for negative values other than EOF, so each char passes through
    // unsigned char first.
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Split at white space by TableAbbreviations, so the spaces at the ends of a row add no words.
constexpr const char* kTableRows[] = {
    " Abd Abk Ag Am Bar Daniel Da Dt Ef Ester Est Ex Ezd Ez Fp Fm Gal Gn Iz Jk J Jb Jl Jon Joz Jr Judit Jud ",
    " Kaz Ko Lk Lv Mal Mk Mt Mdr Mi Na Neh Nu Oz Pis Pl Pr Rt R Sd Sf Si Sk Tt Tob Za Zd Zj Z ",
    " 1J 1K 1Kr 1Mak 1Pa 1Pt 1S 1Te 1Tm 2J 2K 2Kr 2Mak 2Pa 2Pt 2S 2Te 2Tm 3Jan ",
};

std::vector<std::string> TableAbbreviations()
{
    std::vector<std::string> all;
    for (const char* row : kTableRows) {
        std::istringstream words(row);
        for (std::string word; words >> word;) all.push_back(word);
    }
    return all;
}

// Picks abbreviations that are easily taken for another book: "Jud" is Judith and not Jude, "Z" is
// Psalms while "Zd" is Hebrews, and "1K" is 1 Corinthians while "1Kr" is 1 Kings.
TEST(BibleBooks, TrickyAbbreviationsNameTheirBooks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Jud", "Jdt"},  {"Judit", "Jdt"},  {"Z", "Ps"},       {"Zd", "Heb"},   {"Pl", "Lam"},     {"Pis", "Song"},
        {"Pr", "Prov"},  {"Si", "Sir"},     {"Mdr", "Wis"},    {"Tt", "Titus"}, {"3Jan", "3John"}, {"J", "John"},
        {"Jb", "Job"},   {"Ez", "Ezek"},    {"Ezd", "Ezra"},   {"Kaz", "Eccl"}, {"1Kr", "1Kgs"},   {"1K", "1Cor"},
        {"1Pa", "1Chr"}, {"Daniel", "Dan"}, {"Ester", "Esth"}, {"R", "Rom"},    {"Abd", "Obad"},   {"Abk", "Hab"},
    };
    for (const auto& [abbreviation, osis] : cases) {
        const auto id = BookOfTableAbbreviation(abbreviation);
        // ASSERT ends the test here, because the next line dereferences id.
        ASSERT_TRUE(id.has_value()) << abbreviation;
        EXPECT_EQ(Books()[*id].osis, osis) << abbreviation;
    }
}

TEST(BibleBooks, EveryTableAbbreviationMapsAndNothingElseDoes)
{
    const auto all = TableAbbreviations();
    // Guards the rows above: a word lost or added there would weaken the checks that follow.
    ASSERT_EQ(all.size(), 75u);
    // A set counts a book once however many abbreviations it has. The 75 abbreviations cover 72
    // books, since Daniel and Da, Ester and Est, Judit and Jud are pairs.
    std::set<std::string_view> covered;
    for (const auto& abbreviation : all) {
        const auto id = BookOfTableAbbreviation(abbreviation);
        ASSERT_TRUE(id.has_value()) << abbreviation;
        ASSERT_LT(*id, Books().size());
        covered.insert(Books()[*id].osis);
    }
    // every book but Jude has an abbreviation
    EXPECT_EQ(covered.size(), Books().size() - 1);
    EXPECT_FALSE(covered.contains("Jude"));

    // The lookup is exact: a different case, a trailing dot or space, a mere beginning such as
    // "Ju", an OSIS code or a diacritic finds nothing.
    for (const char* other : {"", "Jude", "z", "GN", "Gen", "Ju", "Mt.", "Mt ", "4J", "Zalmy", "Ž"}) {
        EXPECT_FALSE(BookOfTableAbbreviation(other).has_value()) << other;
    }
}

TEST(BibleBooks, PagesAreTheShortTableForm)
{
    EXPECT_EQ(Book("Matt").page, "MT");
    EXPECT_EQ(Book("Dan").page, "DA");
    EXPECT_EQ(Book("Esth").page, "EST");
    EXPECT_EQ(Book("Jdt").page, "JUD");
    EXPECT_EQ(Book("Ps").page, "Z");
    EXPECT_EQ(Book("3John").page, "3JAN");
    EXPECT_EQ(Book("Jude").page, "");

    // each page is the upper-case form of an abbreviation of the same book
    for (const auto& abbreviation : TableAbbreviations()) {
        // Dereferenced unchecked, on the strength of the test above that every table abbreviation
        // maps to a book.
        const BibleBook& book = Books()[*BookOfTableAbbreviation(abbreviation)];
        if (Upper(abbreviation) == book.page) continue;
        // These three are second, longer names of books whose page comes from the short one, as DA
        // does for Daniel.
        const bool longForm = abbreviation == "Daniel" || abbreviation == "Ester" || abbreviation == "Judit";
        EXPECT_TRUE(longForm) << abbreviation << " belongs to " << book.osis << " whose page is " << book.page;
    }
    for (const BibleBook& book : Books()) {
        // Checks both directions: Jude has no page, and no other book lacks one.
        EXPECT_EQ(book.page.empty(), book.osis == "Jude") << book.osis;
    }
}

TEST(BibleBooks, OsisLookupRoundTrips)
{
    for (std::size_t i = 0; i < Books().size(); ++i) {
        // A BookId is the book's index in Books(). If two books shared a code, one of them would
        // get the other's index back and fail here.
        EXPECT_EQ(BookByOsis(Books()[i].osis), static_cast<BookId>(i)) << Books()[i].osis;
        EXPECT_FALSE(Books()[i].czechName.empty());
    }
    EXPECT_EQ(Books().size(), 73u);
    EXPECT_EQ(Book("Gen").czechName, "1. Mojžíšova");
    EXPECT_EQ(Book("Ps").czechName, "Žalmy");
    // Codes match exactly, case included. The Letter of Jeremiah and Susanna have no entry of
    // their own; the next test finds their verses as Bar 6 and Dan 13.
    for (const char* other : {"", "gen", "Genesis", "Gn", "EpJer", "Sus", "PrMan"}) {
        EXPECT_FALSE(BookByOsis(other).has_value()) << other;
    }
}

// Verse 0 asks for the chapter alone; chapter 0 and negative numbers are never held.
struct HoldsCase {
    const char* osis;
    int chapter;
    int verse;
    bool held;
};

TEST(BibleBooks, HoldsWhatAnyCommonVersificationHolds)
{
    // Numberings differ between Bibles, and a verse right in one of them must hold. Mal 3,24 and
    // Mal 4,6 are the same verse in two numberings, and both are true here. Bounds still apply:
    // Gen 50 ends at verse 26, so 27 is refused.
    const HoldsCase cases[] = {
        {"Gen", 50, 26, true},  {"Gen", 50, 27, false}, {"Gen", 51, 0, false},  {"Gen", 0, 0, false},   {"Gen", 1, -1, false},
        {"Gen", -1, 0, false},  {"Ps", 151, 0, true},   {"Ps", 152, 0, false},  {"Ps", 51, 21, true},   {"Ps", 119, 176, true},
        {"Mal", 3, 24, true},   {"Mal", 4, 6, true},    {"Joel", 4, 21, true},  {"Joel", 2, 32, true},  {"Joel", 3, 21, true},
        {"Joel", 5, 0, false},  {"Matt", 28, 20, true}, {"Matt", 29, 0, false}, {"Rom", 16, 27, true},  {"Rom", 17, 0, false},
        {"Zech", 14, 0, true},  {"Zech", 15, 0, false}, {"Dan", 14, 0, true},   {"Dan", 13, 64, true},  {"Dan", 15, 0, false},
        {"Esth", 16, 0, true},  {"Esth", 17, 0, false}, {"Bar", 6, 72, true},   {"Bar", 7, 0, false},   {"3John", 1, 15, true},
        {"3John", 2, 0, false}, {"Jude", 1, 25, true},  {"Obad", 1, 21, true},  {"Obad", 1, 22, false}, {"Sir", 51, 0, true},
        {"Sir", 52, 0, false},  {"Rev", 22, 21, true},  {"Rev", 23, 0, false},  {"Tob", 14, 15, true},  {"2Macc", 15, 39, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Book(c.osis).Holds(c.chapter, c.verse), c.held) << c.osis << " " << c.chapter << ":" << c.verse;
    }
    EXPECT_EQ(Book("Gen").chapters(), 50);
    EXPECT_EQ(Book("Ps").chapters(), 151);
}

TEST(BibleBooks, AtLeastTheWellKnownTotals)
{
    int chapters = 0;
    int verses = 0;
    // Relies on the table's order: the first 66 books are the protestant canon, and the other 7 of
    // the 73 follow.
    for (const BibleBook& book : Books().first(66)) {
        chapters += book.chapters();
        for (const auto n : book.verses) {
            // A chapter with a count of zero could hold no verse.
            EXPECT_GT(n, 0) << book.osis;
            verses += n;
        }
    }
    // Lower bounds and not equalities, because bounds that admit several numberings add up to more
    // than any one of them.
    EXPECT_GE(chapters, 1189);  // the protestant canon in the English numbering
    EXPECT_GE(verses, 31102);
    // Pins the order that first(66) depends on.
    EXPECT_EQ(Books()[65].osis, "Rev");
}

}  // namespace
}  // namespace citation
