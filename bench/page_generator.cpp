// The page generator: a small deterministic random source (splitmix64, so the page does not
// depend on the standard library's distributions), Czech words written in the source as UTF-8 and
// turned into Windows-1250 once, and the citation forms Czech authors write.
#include "bench/page_generator.hpp"

#include <string_view>
#include <vector>

#include "citation/core/bible_books.hpp"
#include "citation/core/books.hpp"
#include "plinto/text/code_pages.hpp"
#include "plinto/text/kamenicky.hpp"

namespace bench {

namespace {

using plinto::operator""_kam;

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number from lo to hi, both included.
    int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& from)
    {
        return from[static_cast<std::size_t>(Next() % from.size())];
    }

private:
    std::uint64_t state_;
};

// A Kamenický text as Windows-1250 bytes.
std::string To1250(plinto::String255 kamenicky)
{
    return plinto::Prevod(kamenicky, plinto::kKamenicky, plinto::kWindows1250).str();
}

std::vector<std::string> CzechWords()
{
    const plinto::String255 words[] = {
        "a"_kam,         "je"_kam,          "se"_kam,           "na"_kam,        "že"_kam,     "ve"_kam,       "to"_kam,
        "by"_kam,        "jak"_kam,         "když"_kam,         "Pán"_kam,       "Bůh"_kam,    "řekl"_kam,     "učedníkům"_kam,
        "přišel"_kam,    "slovo"_kam,       "života"_kam,       "církev"_kam,    "víra"_kam,   "naděje"_kam,   "láska"_kam,
        "člověk"_kam,    "svět"_kam,        "království"_kam,   "nebeské"_kam,   "Ježíš"_kam,  "Kristus"_kam,  "evangelium"_kam,
        "apoštol"_kam,   "Pavel"_kam,       "píše"_kam,         "svém"_kam,      "listu"_kam,  "modlitba"_kam, "žalm"_kam,
        "chvála"_kam,    "milost"_kam,      "hřích"_kam,        "odpuštění"_kam, "duše"_kam,   "srdce"_kam,    "světlo"_kam,
        "tma"_kam,       "pravda"_kam,      "cesta"_kam,        "dnešní"_kam,    "čtení"_kam,  "neděle"_kam,   "kázání"_kam,
        "bratři"_kam,    "sestry"_kam,      "společenství"_kam, "večeře"_kam,    "chléb"_kam,  "víno"_kam,     "kříž"_kam,
        "vzkříšení"_kam, "Duch"_kam,        "svatý"_kam,        "Otec"_kam,      "Syn"_kam,    "proroci"_kam,  "zákon"_kam,
        "učení"_kam,     "podobenství"_kam, "rozsévač"_kam,     "semeno"_kam,    "půda"_kam,   "úroda"_kam,    "žně"_kam,
        "pastýř"_kam,    "ovce"_kam,        "Hospodin"_kam,     "lid"_kam,       "Izrael"_kam, "země"_kam,     "zaslíbená"_kam,
        "poušť"_kam,     "moře"_kam,        "Lukáš"_kam,        "ďábel"_kam,     "ťukal"_kam,  "Ňadra"_kam,    "ÚVOD"_kam,
        "Šalomoun"_kam,  "Čtení"_kam,       "srv."_kam,         "viz"_kam,       "kap."_kam,   "v."_kam,       "str."_kam,
    };
    std::vector<std::string> out;
    for (const auto& w : words) out.push_back(To1250(w));
    return out;
}

// The 75 abbreviations of the book table, and the forms with diacritics that Czech authors write
// for some of them ("Ž" for "Z", "Př" for "Pr").
std::vector<std::string> Books()
{
    std::vector<std::string> out;
    for (const citation::TableAbbreviation& a : citation::TableAbbreviations()) out.emplace_back(a.plain);
    const plinto::String255 written[] = {"Ž"_kam, "Př"_kam, "Ř"_kam, "Žd"_kam, "Pís"_kam, "Ž"_kam, "Ř"_kam};
    for (const plinto::String255& w : written) out.push_back(To1250(w));
    return out;
}

// Ways of writing the space between parts of a citation.
const std::vector<std::string> kGaps = {" ", " ", " ", " ", "&nbsp;", "\r\n", "\xA0"};

std::string Number(Random& r, int lo, int hi) { return std::to_string(r.Between(lo, hi)); }

// A verse of a chapter that has `verses` of them, sometimes with a suffix ("20b", "23n").
std::string Verse(Random& r, int verses)
{
    static const std::vector<std::string> suffixes = {"a", "b", "n", "nn", "v", "ff"};
    std::string v = Number(r, 1, verses);
    if (r.Chance(8)) v += r.Pick(suffixes);
    return v;
}

// Verses after the chapter's separator: "2", "2-5", "2.7", "21-23.25", "25 – 34" (en dash).
std::string Verses(Random& r, int verses)
{
    std::string v = Verse(r, verses);
    for (int more = r.Between(0, 2); more > 0; --more) {
        switch (r.Between(0, 4)) {
        case 0:
        case 1: v += "-"; break;
        case 2: v += "."; break;
        case 3: v += "\x96"; break;
        default: v += " \x96 "; break;
        }
        v += Verse(r, verses);
    }
    return v;
}

// A chapter the book has, and how many verses it has: only numbers the book holds are citations.
struct Chapter {
    std::string number;
    int verses;
};
Chapter ChapterOf(Random& r, const std::string& book)
{
    const citation::BibleBook& b = citation::Books()[*citation::BookOfAbbreviation(book, citation::PageEncoding::Windows1250)];
    const int c = r.Between(1, b.chapters());
    return {std::to_string(c), b.verses[static_cast<std::size_t>(c - 1)]};
}

std::string Citation(Random& r, const std::vector<std::string>& books)
{
    const std::string& book = r.Pick(books);
    const Chapter first = ChapterOf(r, book);
    const std::string& chapter = first.number;
    auto verses = [&r, &first] { return Verses(r, first.verses); };
    switch (r.Between(0, 11)) {
    case 0:  // a chapter alone
        return book + " " + chapter;
    case 1:  // the lectionary's form, a space after the comma
        return book + " " + chapter + ", " + verses();
    case 2:  // colon
        return book + " " + chapter + ":" + verses();
    case 3:  // in parentheses
        return "(" + book + " " + chapter + "," + verses() + ")";
    case 4:  // a cross-reference mark
        return "[+" + book + " " + chapter + "," + verses() + " ]";
    case 5:  // a list of chapters and verses of one book
    {
        const Chapter next = ChapterOf(r, book);
        return book + " " + chapter + "," + verses() + "; " + next.number + "," + Verses(r, next.verses);
    }
    case 6:  // non-breaking spaces and line ends
        return book + r.Pick(kGaps) + chapter + "," + r.Pick(kGaps) + verses();
    case 7:  // already a link: copied as it stands
        return "<a href=\"cteni.htm\">" + book + " " + chapter + "," + verses() + "</a>";
    case 8:  // bold
        return "<B>" + book + " " + chapter + "," + verses() + "</B>";
    default: return book + " " + chapter + "," + verses();
    }
}

// Words, numbers and punctuation between citations.
std::string Filler(Random& r, const std::vector<std::string>& words)
{
    // About one "<" in 30 bytes and one entity in 700, as on real pages of this kind.
    const int kind = r.Between(0, 199);
    if (kind < 8) return "<I>" + r.Pick(words) + "</I>";
    if (kind < 16) return "<B>" + r.Pick(words) + "</B>";
    if (kind < 19) return "<SPAN CLASS=\"pozn\">" + r.Pick(words) + "</SPAN>";
    if (kind < 23) return r.Pick(words) + "<BR>";
    if (kind < 27) return "<a href=\"kazani" + Number(r, 1, 99) + ".htm\">" + r.Pick(words) + "</a>";
    if (kind < 28) return "&nbsp;" + r.Pick(words);
    if (kind < 29) return "&quot;" + r.Pick(words) + "&quot;";
    if (kind < 35) return "roku " + Number(r, 1900, 2030);
    if (kind < 41) return Number(r, 1, 31) + ". " + Number(r, 1, 12) + ".";
    if (kind < 45) return "v " + Number(r, 7, 20) + "." + Number(r, 10, 59) + " hod.";
    if (kind < 61) return r.Pick(words) + ",";
    if (kind < 65) return "(" + r.Pick(words) + ")";
    if (kind < 69) return r.Pick(words) + " \x96";
    return r.Pick(words);
}

const std::string kHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
    "<HTML><HEAD>\r\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1250\">\r\n"
    "<TITLE>Kazani Mt 5,1-12</TITLE>\r\n"
    "<STYLE>p { margin: 0 }</STYLE>\r\n"
    "</HEAD><BODY>\r\n"
    "<!-- generovano: Gn 1,1 -->\r\n";
const std::string kFoot = "</BODY></HTML>\r\n";

}  // namespace

std::string GeneratePage(std::size_t size, std::uint64_t seed)
{
    static const std::vector<std::string> words = CzechWords();
    static const std::vector<std::string> books = Books();
    Random r(seed);
    const bool frame = size >= kHead.size() + kFoot.size();
    const std::size_t body = frame ? size - kFoot.size() : size;
    std::string page;
    page.reserve(size + 512);
    if (frame) page = kHead;

    int untilCitation = r.Between(100, 500);  // bytes to the next citation, 300 on average
    std::size_t lineStart = page.size();
    while (page.size() < body) {
        page += "<P>";
        for (int sentence = r.Between(2, 6); sentence > 0 && page.size() < body; --sentence) {
            for (int word = r.Between(4, 16); word > 0; --word) {
                const std::size_t before = page.size();
                if (untilCitation <= 0) {
                    page += Citation(r, books);
                    untilCitation = r.Between(100, 500);
                } else {
                    page += Filler(r, words);
                }
                untilCitation -= static_cast<int>(page.size() - before);
                if (word == 1) page += '.';
                // Lines wrapped near 76 columns, as editors save them.
                if (page.size() - lineStart > 76) {
                    page += "\r\n";
                    lineStart = page.size();
                } else {
                    page += ' ';
                }
            }
        }
        page += "</P>\r\n";
        lineStart = page.size();
    }
    page.resize(body);
    if (frame) page += kFoot;
    return page;
}

std::string GenerateCitations(std::size_t count, std::uint64_t seed)
{
    static const std::vector<std::string> words = CzechWords();
    static const std::vector<std::string> books = Books();
    Random r(seed);
    std::string page;
    for (std::size_t k = 0; k < count; ++k) {
        page += Citation(r, books);
        page += ' ';
        page += r.Pick(words);
        page += ' ';
    }
    return page;
}

}  // namespace bench
