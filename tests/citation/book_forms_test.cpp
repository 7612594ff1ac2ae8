// The families of book forms: every form of every family links its book in both encodings, the
// numbered books in every way of writing the number, the names also in capitals, the everyday
// words only where a chapter and verse that the book holds follow, the titles of several words,
// the earlier family winning, the opt-in family left out of "all", the user's own forms, and the
// errors of a bad list or forms file; the lookup by hash against the scan, and what the skip
// remembers of the forms.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "citation/core/bible_books.hpp"
#include "citation/core/book_forms.hpp"
#include "citation/core/book_lookup.hpp"
#include "citation/core/conversion.hpp"
#include "citation/core/sink.hpp"
#include "odkaz/odkaz.hpp"

namespace citation {
namespace {

const std::string kUtf8Head = "<meta charset=\"utf-8\"><p>";

// The one citation a sentence of ours holds, as find_citations lists it, in a UTF-8 page and in
// the same page in Windows-1250; empty when nothing or more than one anchor is linked.
std::vector<odkaz::Citation> CitationsOf(const std::string& utf8Text, const odkaz::Options& options, bool windows1250)
{
    if (!windows1250) return odkaz::find_citations(kUtf8Head + utf8Text, options);
    const std::optional<std::string> page = ToWindows1250("<p>" + utf8Text);
    return page ? odkaz::find_citations(*page, options) : std::vector<odkaz::Citation>{};
}

odkaz::Options WithBooks(std::string books)
{
    odkaz::Options options;
    options.books = std::move(books);
    return options;
}

// The ways a numbered book's number is written before the rest of its form.
std::vector<std::string> NumberedWritings(std::string_view form)
{
    const std::string n(1, form[0]);
    const std::string rest(form.substr(2));
    constexpr const char* kRoman[] = {"I", "II", "III", "IV", "V"};
    const std::string roman = kRoman[form[0] - '1'];
    return {n + " " + rest,      n + ". " + rest,    n + "." + rest,     n + rest,
            roman + ". " + rest, roman + "." + rest, n + "&nbsp;" + rest};
}

void ExpectLinked(const std::string& written, std::string_view osis, const odkaz::Options& options, const std::string& family)
{
    const BibleBook& book = Books()[*BookByOsis(osis)];
    // Chapter 1, verse 1 every book has; the everyday words link it too.
    for (bool windows1250 : {false, true}) {
        const std::vector<odkaz::Citation> c = CitationsOf("Viz " + written + " 1,1 dnes.", options, windows1250);
        ASSERT_EQ(c.size(), 1u) << family << ": " << written << (windows1250 ? " (Windows-1250)" : " (UTF-8)");
        EXPECT_EQ(c[0].osis, osis) << written;
        EXPECT_EQ(c[0].chapter, 1);
        EXPECT_EQ(c[0].verse, 1);
        if (options.url.empty()) {
            EXPECT_EQ(c[0].href, std::string(book.page) + ".HTM#1:1") << family << ": " << written;
        }
    }
}

TEST(BookFamilies, EveryFormOfEveryFamilyLinksItsBook)
{
    for (const BookFamily& family : Families()) {
        const std::string name(family.name);
        odkaz::Options options = WithBooks(name);
        odkaz::Options pageless = options;
        pageless.url = "https://example.cz/{osis}[/{chapter}][#v{verse}]";
        for (const BookFormRecord& r : family.forms) {
            const bool hasPage = !Books()[*BookByOsis(r.osis)].page.empty();
            const bool numbered = r.form.size() > 2 && r.form[0] >= '1' && r.form[0] <= '5' && r.form[1] == ' ';
            const std::vector<std::string> writings =
                numbered ? NumberedWritings(r.form) : std::vector<std::string>{std::string(r.form)};
            for (const std::string& written : writings)
                for (const std::string& w : family.capitals ? std::vector{written, Capitals(written)} : std::vector{written}) {
                    ExpectLinked(w, r.osis, pageless, name);
                    if (hasPage)
                        ExpectLinked(w, r.osis, options, name);
                    else
                        EXPECT_TRUE(CitationsOf("Viz " + w + " 1,1.", options, false).empty()) << w << ": a book with no page";
                }
        }
    }
}

TEST(BookFamilies, TheTableFormsLinkAsTheTableHasThem)
{
    for (const TableAbbreviation& a : TableAbbreviations()) {
        // A sentence ends after the citation: "Na 1,1 dnes" would be an everyday word and a number.
        const std::string page = "<p>Viz " + std::string(a.plain) + " 1,1. Dnes.";
        for (const char* books : {"table", "all", "names,ecumenical,table,catholic"}) {
            const std::vector<odkaz::Citation> c = odkaz::find_citations(page, WithBooks(books));
            ASSERT_EQ(c.size(), 1u) << a.plain << " with " << books;
            EXPECT_EQ(c[0].osis, Books()[a.book].osis) << a.plain << " with " << books;
        }
        // The table's page is its form's own name, as it always was ("Daniel" goes to DANIEL.HTM).
        std::string name(a.plain);
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(odkaz::find_citations(page, WithBooks("table"))[0].href, name + ".HTM#1:1");
        EXPECT_EQ(odkaz::find_citations(page, WithBooks("all"))[0].href, name + ".HTM#1:1");
    }
}

struct Case {
    const char* books;
    const char* text;  // UTF-8
    const char* linked;  // the hrefs, space-separated; empty for none
};

std::string Hrefs(const std::vector<odkaz::Citation>& list)
{
    std::string out;
    for (const odkaz::Citation& c : list) (out += out.empty() ? "" : " ") += c.href;
    return out;
}

TEST(BookFamilies, EverydayWordsLinkOnlyAChapterAndVerseTheBookHolds)
{
    const Case cases[] = {
        {"catholic", "Jan 3,16 říká", "J.HTM#3:16"},
        {"catholic", "Jan 3, 16 říká", "J.HTM#3:16"},
        {"catholic", "Jan 5 let", ""},
        {"catholic", "Jan Hus 1415", ""},
        {"catholic", "Jan 22,1", ""},  // John has 21 chapters
        {"catholic", "Jan 3,37", ""},  // and chapter 3 36 verses
        {"catholic", "Dan 12 let", ""},
        {"catholic", "Dan 12,3", "DA.HTM#12:3"},
        {"catholic", "Řím 1960", ""},
        {"catholic", "Řím 8,28; 12,1", "R.HTM#8:28 R.HTM#12:1"},
        {"catholic", "Job 5 krát", ""},
        {"catholic", "Tit 2,11", "TT.HTM#2:11"},
        {"catholic", "Sof 3 dny", ""},
        {"names", "Rút 1,16", "RT.HTM#1:16"},
        {"names", "Rút 16 let", ""},
        {"names", "Marek 5 let", ""},
        {"names", "Marek 5,1", "MK.HTM#5:1"},
        {"names", "Žalm 23", "Z.HTM#23"},  // no everyday word: a chapter alone links
        {"names", "Žalm 151", "Z.HTM#151"},
        {"names", "Žalm 152", ""},
        {"names", "Matouš 29,1", ""},
        {"ecumenical", "Ž 23", "Z.HTM#23"},
        {"ecumenical", "Z 3 stran", ""},
        {"ecumenical", "Z 3,1", "Z.HTM#3:1"},
        {"ecumenical", "Za 5 let", ""},
        {"ecumenical", "Na 2 dny", ""},
        {"ecumenical", "Am 5,24", "AM.HTM#5:24"},
        {"ecumenical", "Ez 37 stran", ""},
        {"ecumenical", "L 6,20", "LK.HTM#6:20"},
        {"ecumenical", "L 6", ""},
        {"names", "Jana 3,16", "J.HTM#3:16"},
        {"names", "Jana 5 let", ""},
        {"names", "Marka 5 let", ""},
        {"names", "JAN 1415", ""},  // in capitals as written
        {"names", "DANIEL 12 let", ""},
        {"kralice", "Mat 5,3", "MT.HTM#5:3"},
        {"kralice", "Mat 5 tahy", ""},
        {"kralice", "Luk 2 šípy", ""},
        {"kralice", "Lev 3 roky", ""},
        {"kralice", "Soud 2 dny", ""},
        {"kralice", "Kol 3 let", ""},
        {"kralice", "Kol 3,16", "KO.HTM#3:16"},
        {"kralice", "Fil 2 dny", ""},
        {"kralice", "Fil 2,6", "FP.HTM#2:6"},
        {"kralice", "Mar 1", "MK.HTM#1"},
        {"all", "Jana 1. 12. 2020, Mat 24. 12., Kol 5. 5. 1945", ""},  // dates
        {"short", "He 5", ""},
        {"short", "He 5,1", "ZD.HTM#5:1"},
    };
    for (const Case& c : cases)
        for (bool windows1250 : {false, true})
            EXPECT_EQ(Hrefs(CitationsOf(c.text, WithBooks(c.books), windows1250)), c.linked) << c.books << ": " << c.text;
}

TEST(BookFamilies, NumberedBooksAndFormsOfSeveralWords)
{
    const Case cases[] = {
        {"catholic", "Řím 8,28; 1 Kor 13,4", "R.HTM#8:28 1K.HTM#13:4"},
        {"catholic", "Gn 1,1. 1. Kor 13,1", "GN.HTM#1:1 1K.HTM#13:1"},
        {"catholic", "(1 Jan 4,8)", "1J.HTM#4:8"},
        {"catholic", "2 Jan 1,1; 3 Jan 1,2", "2J.HTM#1:1 3JAN.HTM#1:2"},
        {"catholic", "III. Jan 1,2", "3JAN.HTM#1:2"},
        {"catholic", "Kor 13,4", ""},  // the rest alone is no book
        {"catholic", "4 Kor 13,4", ""},
        {"catholic", "x1 Kor 13,4", ""},
        {"catholic", "2 Jan 3,16", ""},  // 2 John has one chapter: no John 3:16 either
        {"ecumenical", "1 K 13,4", "1K.HTM#13:4"},
        {"ecumenical", "2. Pt 1,19", "2PT.HTM#1:19"},
        {"names", "1. Mojžíšova 1,31", "GN.HTM#1:31"},
        {"names", "5.Mojžíšova 6,4", "DT.HTM#6:4"},
        {"names", "1 Mojžíšova&nbsp;1,1", "GN.HTM#1:1"},
        {"names", "Mojžíšova 1,1", ""},
        {"names", "Píseň písní 2,1", "PIS.HTM#2:1"},
        {"names", "Píseň 2,1", ""},
        {"names", "Skutky 2,1 a Skutky apoštolů 2,4", "SK.HTM#2:1 SK.HTM#2:4"},
        {"names", "Zjevení Janovo 3,20", "ZJ.HTM#3:20"},
        {"names", "Pláč Jeremjášův 3,22", "PL.HTM#3:22"},
        {"names", "1. Janova 4,8; Jan 3,16", "1J.HTM#4:8 J.HTM#3:16"},
        {"all", "Žl 23,1; 1 Sam 3,10; Sir 3,2", "Z.HTM#23:1 1S.HTM#3:10 SI.HTM#3:2"},
        {"catholic", "1Sm 3,10; 2 Sm 7,12; Žlm 23,1", "1S.HTM#3:10 2S.HTM#7:12 Z.HTM#23:1"},
        {"names", "1 Korinťanům 13,4", "1K.HTM#13:4"},
        {"names", "2 Korint'anům 5,17", ""},  // an apostrophe is no ť
        {"names", "První kniha Mojžíšova 1,1; Pátá kniha Mojžíšova 6,4", "GN.HTM#1:1 DT.HTM#6:4"},
        {"names", "Prvni kniha Mojzisova 1,1; Druha kniha Mojzisova 3,14", "GN.HTM#1:1 EX.HTM#3:14"},
        {"names", "Druhý list Petrův 1,19; Třetí list Janův 4", "2PT.HTM#1:19 3JAN.HTM#1:4"},
        {"names", "První kniha královská 19,12", "1KR.HTM#19:12"},
        {"names", "První kniha 1,1; Druhý list 1,19", ""},
        {"names", "List Židům 4,12; List Římanům 8,28", "ZD.HTM#4:12 R.HTM#8:28"},
        {"names", "List 4,12", ""},
        {"names", "Evangelium podle Matouše 5,3", "MT.HTM#5:3"},
        {"names", "Evangelium 5,3", ""},
        {"names", "podle Marka 2,1 a u Izaiáše 53,5 a v Žalmu 23", "MK.HTM#2:1 IZ.HTM#53:5 Z.HTM#23"},
        {"names", "Kniha Žalmů 23; Kniha 23", "Z.HTM#23"},
        {"names", "Janovo zjevení 3,20", "ZJ.HTM#3:20"},
        {"names", "ze Skutků apoštolských 2,1", "SK.HTM#2:1"},
        {"kralice", "1 Tes 5,17; 2. Tes 3,10; 1 Mojž 1,1; V. Mojž 6,4", "1TE.HTM#5:17 2TE.HTM#3:10 GN.HTM#1:1 DT.HTM#6:4"},
        {"kralice", "Skut 2,1; Zjev 21,4; Filem 10; Abak 2,4; Agg 1,1; Malach 3,1",
         "SK.HTM#2:1 ZJ.HTM#21:4 FM.HTM#1:10 ABK.HTM#2:4 AG.HTM#1:1 MAL.HTM#3:1"},
        {"short", "1 P 5,7; 2. P 1,19; 1 Jn 4,8", "1PT.HTM#5:7 2PT.HTM#1:19 1J.HTM#4:8"},
        {"all", "2. čtení: Řím 8,28", "R.HTM#8:28"},
        {"all", "Na 2 dny, Jan 1415, Dan 12 let", ""},
    };
    for (const Case& c : cases)
        for (bool windows1250 : {false, true})
            EXPECT_EQ(Hrefs(CitationsOf(c.text, WithBooks(c.books), windows1250)), c.linked) << c.books << ": " << c.text;
    // The anchor holds the number and the rest as the page wrote them.
    EXPECT_NE(odkaz::convert(kUtf8Head + "x 1. Kor 13,4 x", WithBooks("catholic")).find(">1. Kor 13,4</A>"), std::string::npos);
}

// Headings write the names in capitals: the names family reads them so, the abbreviations only as
// written.
TEST(BookFamilies, NamesInCapitals)
{
    const Case cases[] = {
        {"names", "MATOUŠ 5,1-12", "MT.HTM#5:1 MT.HTM#5:12"},
        {"names", "ŽALM 23", "Z.HTM#23"},
        {"names", "PÍSEŇ PÍSNÍ 2,1; 1. KORINTSKÝM 13,4", "PIS.HTM#2:1 1K.HTM#13:4"},
        {"names", "PRVNÍ KNIHA MOJŽÍŠOVA 1,1; ZJEVENÍ JANOVO 3,20", "GN.HTM#1:1 ZJ.HTM#3:20"},
        {"names", "ČTVRTÁ KNIHA MOJŽÍŠOVA 6,24; ÁMOS 5,24", "NU.HTM#6:24 AM.HTM#5:24"},
        {"names", "ZALM 23", "Z.HTM#23"},
        {"names", "MATOUŠ 29,1", ""},
        {"names", "PÍSEŇ 2,1", ""},
        {"names", "MAtouš 5,1", ""},
        {"all", "EZ 392; MT 5,1; GN 1,1; SK 2,1; ŘÍM 8,28", ""},
        {"all,short", "HE 5,1", ""},
    };
    for (const Case& c : cases)
        for (bool windows1250 : {false, true})
            EXPECT_EQ(Hrefs(CitationsOf(c.text, WithBooks(c.books), windows1250)), c.linked) << c.books << ": " << c.text;
    EXPECT_EQ(Capitals("Píseň písní, žluťoučký kůň úpěl ďábelské ódy: 1 Mojžíšova"),
              "PÍSEŇ PÍSNÍ, ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY: 1 MOJŽÍŠOVA");
}

// A numbered form of several words is looked up as the number's next word and the words after it
// ("list" and "Korintským" of "1. list Korintským"): apart from the forms that name a book by
// themselves, so that what reads the one-word forms reads these as it did.
TEST(BookLookup, NumberedFormsOfSeveralWords)
{
    constexpr BookFormRecord kTitles[] = {
        {"1 list Korintským", "1Cor"},
        {"2 list Korintským", "2Cor"},
        {"1 list Petrův", "1Pet"},
        {"1 Kor", "1Cor"},
    };
    const BookFamily titles{"titles", "numbered titles", kTitles};
    const std::array families{&titles};
    const BookForms forms(families, {}, false);
    for (PageEncoding encoding : {PageEncoding::Windows1250, PageEncoding::Utf8}) {
        const BookEntry* list = forms.Find("list", encoding);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->book, kNoBook);
        EXPECT_FALSE(list->Numbered());
        EXPECT_TRUE(list->continuations.empty());
        ASSERT_EQ(list->numberedContinuations.size(), 2u);
        EXPECT_EQ(list->numberedContinuations[0].words, "Korintskym");
        EXPECT_EQ(list->numberedContinuations[0].numbered[0], *BookByOsis("1Cor"));
        EXPECT_EQ(list->numberedContinuations[0].numbered[1], *BookByOsis("2Cor"));
        EXPECT_EQ(list->numberedContinuations[0].numbered[2], kNoBook);
        EXPECT_EQ(list->numberedContinuations[1].words, "Petruv");
        EXPECT_EQ(list->numberedContinuations[1].numbered[0], *BookByOsis("1Pet"));
        // Written against the number, "1.list" begins a form of several words.
        for (const char* glued : {"1list", "1.list", "II.list"}) {
            const BookEntry* lead = forms.Find(glued, encoding);
            ASSERT_NE(lead, nullptr) << glued;
            ASSERT_FALSE(lead->continuations.empty()) << glued;
            EXPECT_EQ(lead->continuations[0].words, "Korintskym");
        }
        // The one-word numbered forms are as before.
        const BookEntry* kor = forms.Find("Kor", encoding);
        ASSERT_NE(kor, nullptr);
        EXPECT_EQ(kor->numbered[0], *BookByOsis("1Cor"));
        EXPECT_TRUE(kor->numberedContinuations.empty());
    }
}

// The hash finds what the scan of all entries finds: forms of every length up to past the 16
// bytes the hash reads at once, of plain letters and with diacritics, and each of them with one
// byte changed, one more or one less.
TEST(BookLookup, TheHashFindsWhatTheScanFinds)
{
    const std::string plain = "Babcdefghijklmnopqrstuvw";
    const std::vector<std::string> accented = {"Ž", "a", "č", "ď", "e", "ě", "í", "ň", "o", "ř", "š", "ť",
                                               "u", "ů", "ý", "ž", "Á", "b", "É", "c", "Ř", "d", "Š", "f"};
    std::vector<UserBookForm> user;
    for (std::size_t n = 1; n <= 21; ++n) {
        user.push_back({plain.substr(0, n), "John"});
        std::string word;
        for (std::size_t k = 0; k < n; ++k) word += accented[k];
        user.push_back({word, "Mark"});
    }
    const BookForms forms({}, user, false);
    for (PageEncoding encoding : {PageEncoding::Windows1250, PageEncoding::Utf8}) {
        for (const UserBookForm& f : user) {
            const std::string form = encoding == PageEncoding::Utf8 ? f.form : *ToWindows1250(f.form);
            ASSERT_NE(forms.Find(form, encoding), nullptr) << f.form;
            EXPECT_EQ(forms.Find(form, encoding), forms.FindByScan(form, encoding)) << f.form;
            std::vector<std::string> others = {form + "x", form.substr(0, form.size() - 1), form.substr(1)};
            for (std::size_t k = 0; k < form.size(); ++k) {
                std::string other = form;
                other[k] = other[k] == 'q' ? 'r' : 'q';
                others.push_back(other);
            }
            for (const std::string& other : others)
                EXPECT_EQ(forms.Find(other, encoding), forms.FindByScan(other, encoding)) << f.form << " as " << other;
        }
    }
}

// What the skip remembers of the items of one conversion's forms holds for those forms alone,
// also when other forms take their place in memory on the same thread.
TEST(BookLookup, ASkipRemembersWhatOnlyTheFormsItAskedSay)
{
    const std::string page = "<p>Viz Xyzw 1,1 dnes.";
    auto anchors = [&page](const BookForms& forms) {
        MemorySink sink;
        ConversionOptions options;
        options.forms = &forms;
        return Convert(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()), sink, options);
    };
    std::optional<BookForms> forms;
    const std::vector<UserBookForm> near = {{"Xyzv", "John"}};
    const std::vector<UserBookForm> exact = {{"Xyzw", "John"}};
    forms.emplace(std::span<const BookFamily* const>{}, near, false);
    EXPECT_EQ(anchors(*forms), 0u);
    forms.emplace(std::span<const BookFamily* const>{}, exact, false);
    EXPECT_EQ(anchors(*forms), 1u);
    forms.emplace(std::span<const BookFamily* const>{}, near, false);
    EXPECT_EQ(anchors(*forms), 0u);
}

TEST(BookFamilies, TheEarlierFamilyWins)
{
    odkaz::Options osisOnly;
    osisOnly.url = "{osis}.{chapter}[.{verse}]";
    const struct {
        const char* books;
        bool withTemplate;
        const char* linked;
    } cases[] = {
        {"catholic,table", false, ""},  // Jude, whose book has no page
        {"catholic,table", true, "Jude.1.5"}, {"table,catholic", false, "JUD.HTM#1:5"},  // Judith, as the table has it
        {"table,catholic", true, "Jdt.1.5"},  {"all", false, "JUD.HTM#1:5"},
        {"catholic", true, "Jude.1.5"},
    };
    for (const auto& c : cases) {
        odkaz::Options options = c.withTemplate ? osisOnly : odkaz::Options{};
        options.books = c.books;
        EXPECT_EQ(Hrefs(odkaz::find_citations("<p>Jud 1,5", options)), c.linked) << c.books;
    }
    // A template with {page} cannot link a book with no page.
    odkaz::Options withPage = WithBooks("catholic");
    withPage.url = "https://example.cz/{page}/{osis}";
    EXPECT_TRUE(odkaz::find_citations("<p>Jud 1,5", withPage).empty());
}

// The books of one chapter are cited by verse alone in every family: the address is chapter 1 and
// that verse, and only verses the book has are linked.
TEST(BookFamilies, BooksOfOneChapterByVerseAlone)
{
    odkaz::Options osisOnly;
    osisOnly.url = "{osis}[/{chapter}][/{verse}]";
    const struct {
        const char* books;
        const char* text;
        const char* linked;
    } cases[] = {
        {"ecumenical", "Ju 3", "Jude/1/3"},
        {"ecumenical", "Ju 26", ""},
        {"catholic", "Jud 3", "Jude/1/3"},
        {"catholic", "Jud 1,3", "Jude/1/3"},
        {"catholic", "Flm 25", "Phlm/1/25"},
        {"names", "Filemonovi 1-16", "Phlm/1/1 Phlm/1/16"},
        {"names", "Judův 25", "Jude/1/25"},
        {"names", "Abdijáš 21; Abdijáš 22", "Obad/1/21"},
        {"all", "3Jan 14; 2 Jan 13", "3John/1/14 2John/1/13"},
        {"table,catholic", "Jud 3", "Jdt/3/0"},  // Judith has chapters
    };
    for (const auto& c : cases) {
        odkaz::Options options = osisOnly;
        options.books = c.books;
        for (bool windows1250 : {false, true}) {
            const std::vector<odkaz::Citation> found = windows1250
                ? odkaz::find_citations(*ToWindows1250("<p>" + std::string(c.text)), options)
                : odkaz::find_citations(kUtf8Head + c.text, options);
            std::string listed;
            for (const odkaz::Citation& f : found)
                listed += (listed.empty() ? "" : " ") + f.osis + "/" + std::to_string(f.chapter) + "/" + std::to_string(f.verse);
            EXPECT_EQ(listed, c.linked) << c.books << ": " << c.text;
        }
    }
    // The anchor holds what the page wrote; without a template a book with a page links it.
    EXPECT_NE(
        odkaz::convert(kUtf8Head + "x Filemonovi 10 x", WithBooks("names")).find("<A HREF=\"FM.HTM#1:10\">Filemonovi 10</A>"),
        std::string::npos);
}

TEST(BookFamilies, ListsAndTheirErrors)
{
    auto names = [](const std::vector<const BookFamily*>& families) {
        std::string list;
        for (const BookFamily* f : families) (list += list.empty() ? "" : ",") += f->name;
        return list;
    };
    EXPECT_EQ(names(ParseFamilies("")), "table");
    EXPECT_EQ(names(ParseFamilies("names, table")), "names,table");
    EXPECT_EQ(ParseFamilies("catholic,all").size(), Families().size() - 1);  // all but "short"
    EXPECT_EQ(ParseFamilies("catholic,all")[0]->name, "catholic");
    EXPECT_EQ(names(ParseFamilies("all,short")), names(ParseFamilies("all")) + ",short");
    EXPECT_EQ(names(ParseFamilies("short,all,short")), "short," + names(ParseFamilies("all")));
    EXPECT_THROW(ParseFamilies("table,slovak"), BookFormsError);
    EXPECT_THROW(odkaz::convert("x", WithBooks("Table")), std::invalid_argument);
}

TEST(UserBookForms, AddTheirFormsBeforeTheFamilies)
{
    odkaz::Options options;
    options.book_forms = "# Slovak\nJn\tJohn\r\n\n1 Jn\t1John\nSk\tActs\nSkutky apoštolov\tActs\nJud\tJude\n";
    options.url = "{osis}.{chapter}[.{verse}]";
    EXPECT_EQ(Hrefs(odkaz::find_citations(kUtf8Head + "Jn 3,16; 1. Jn 4,8; Skutky apoštolov 2,1; Jud 1,3", options)),
              "John.3.16 1John.4.8 Acts.2.1 Jude.1.3");
    // Without a template the user's Jude still keeps the table from reading "Jud" as Judith.
    options.url.clear();
    EXPECT_EQ(Hrefs(odkaz::find_citations("<p>Jn 3,16; Jud 1,3", options)), "J.HTM#3:16");
}

// A numbered title of several words is a form like any other; with another number it names none.
TEST(UserBookForms, NumberedTitlesOfSeveralWords)
{
    odkaz::Options options;
    options.book_forms = "1 list Kolosanum\tCol\n2 dopis Petrovi\t2Pet\n";
    options.books = "table";
    options.url = "{osis}.{chapter}[.{verse}]";
    EXPECT_EQ(Hrefs(odkaz::find_citations(kUtf8Head + "1 dopis Petrovi 2,1; viz 1. list Kolosanum 3,12 a 2 dopis Petrovi 1,19",
                                          options)),
              "Col.3.12 2Pet.1.19");
}

TEST(UserBookForms, AByteOrderMarkBeginsNoForm)
{
    const std::vector<UserBookForm> forms = ParseBookFormsTsv("\xEF\xBB\xBFJn\tJohn\r\n");
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].form, "Jn");
    // Only at the start: elsewhere it is a form's bytes, and a line of them alone no blank line.
    EXPECT_THROW(ParseBookFormsTsv("Jn\tJohn\n\xEF\xBB\xBF\n"), BookFormsError);
}

TEST(UserBookForms, ABadLineIsNamed)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"Jn\tJohn\nJn John\n", "line 2: expected a form, a tab and an OSIS code"},
        {"Jn\tJohnny\n", "line 1: unknown OSIS code \"Johnny\""},
        {"\n\n\tJohn\n", "line 3: empty form"},
        {"Jn\t\n", "line 1: empty OSIS code"},
        {"Jn\tJohn\tx\n", "line 1: more than two fields"},
    };
    for (const auto& c : cases) {
        try {
            ParseBookFormsTsv(c.text);
            ADD_FAILURE() << c.text;
        } catch (const BookFormsError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace citation
