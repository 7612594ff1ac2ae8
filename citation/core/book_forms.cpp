// The families of written forms. Where each list comes from:
// - ecumenical: the list of abbreviations printed in the Czech ecumenical translation (Český
//   ekumenický překlad) and used by the Czech Bible Society's editions: Gn ... Zj, with L, J, Ř,
//   Ga, Fp, Ko, 1Te, Ju, and Tob, Jdt, Mdr, Sír, Bár, 1Mak, 2Mak for the deuterocanonical books.
// - catholic: the abbreviations of the Czech Catholic liturgical books (the lectionaries and the
//   breviary, after the Czech Jerusalem Bible): Lk, Jan, Řím, 1 Kor, Gal, Flp, Kol, 1 Sol, Žl,
//   Přís, Sir, Mdr, Jdt, Žid, Jak, 1 Petr, Jud for Jude, ...
// - names: the names the Czech Bibles head their books with (the ecumenical translation's headings,
//   "1. Mojžíšova" ... "Zjevení Janovo"), with the older spellings of the Kralice Bible and of the
//   daily-texts booklets that citations still use ("Izaiáš", "Jeremiáš", "1. Janova", "Aggeus"),
//   and the Latin names of the books of Moses.
// Forms are compared in base letters, so "Rút" also stands for "Rut"; a spelling is listed once.
#include "citation/core/book_forms.hpp"

#include <algorithm>

#include "citation/core/bible_books.hpp"
#include "citation/core/lexicon.hpp"

namespace citation {

namespace {

constexpr Everyday kAlways = Everyday::Always;
constexpr Everyday kPlain = Everyday::WithoutDiacritics;

constexpr BookFormRecord kEcumenical[] = {
    {"Gn", "Gen"},           {"Ex", "Exod"},   {"Lv", "Lev"},           {"Nu", "Num"},          {"Dt", "Deut"},
    {"Joz", "Josh"},         {"Sd", "Judg"},   {"Rt", "Ruth"},          {"1 S", "1Sam"},        {"2 S", "2Sam"},
    {"1 Kr", "1Kgs"},        {"2 Kr", "2Kgs"}, {"1 Pa", "1Chr"},        {"2 Pa", "2Chr"},       {"Ezd", "Ezra"},
    {"Neh", "Neh"},          {"Est", "Esth"},  {"Jb", "Job"},           {"Ž", "Ps", kPlain},    {"Př", "Prov"},
    {"Kaz", "Eccl"},         {"Pís", "Song"},  {"Iz", "Isa"},           {"Jr", "Jer"},          {"Pl", "Lam"},
    {"Ez", "Ezek", kAlways}, {"Da", "Dan"},    {"Oz", "Hos"},           {"Jl", "Joel"},         {"Am", "Amos", kAlways},
    {"Abd", "Obad"},         {"Jon", "Jonah"}, {"Mi", "Mic"},           {"Na", "Nah", kAlways}, {"Abk", "Hab"},
    {"Sf", "Zeph"},          {"Ag", "Hag"},    {"Za", "Zech", kAlways}, {"Mal", "Mal"},         {"Tob", "Tob"},
    {"Jdt", "Jdt"},          {"Mdr", "Wis"},   {"Sír", "Sir", kPlain},  {"Bár", "Bar", kPlain}, {"1 Mak", "1Macc"},
    {"2 Mak", "2Macc"},      {"Mt", "Matt"},   {"Mk", "Mark"},          {"L", "Luke", kAlways}, {"J", "John"},
    {"Sk", "Acts"},          {"Ř", "Rom"},     {"1 K", "1Cor"},         {"2 K", "2Cor"},        {"Ga", "Gal"},
    {"Ef", "Eph"},           {"Fp", "Phil"},   {"Ko", "Col"},           {"1 Te", "1Thess"},     {"2 Te", "2Thess"},
    {"1 Tm", "1Tim"},        {"2 Tm", "2Tim"}, {"Tt", "Titus"},         {"Fm", "Phlm"},         {"Žd", "Heb"},
    {"Jk", "Jas"},           {"1 Pt", "1Pet"}, {"2 Pt", "2Pet"},        {"1 J", "1John"},       {"2 J", "2John"},
    {"3 J", "3John"},        {"Ju", "Jude"},   {"Zj", "Rev"},
};

constexpr BookFormRecord kCatholic[] = {
    {"Gn", "Gen"},
    {"Ex", "Exod"},
    {"Lv", "Lev"},
    {"Nm", "Num"},
    {"Dt", "Deut"},
    {"Joz", "Josh"},
    {"Sd", "Judg"},
    {"Rt", "Ruth"},
    {"1 Sam", "1Sam"},
    {"2 Sam", "2Sam"},
    {"1 Král", "1Kgs"},
    {"2 Král", "2Kgs"},
    {"1 Kron", "1Chr"},
    {"2 Kron", "2Chr"},
    {"Ezd", "Ezra"},
    {"Neh", "Neh"},
    {"Tob", "Tob"},
    {"Jdt", "Jdt"},
    {"Est", "Esth"},
    {"1 Mak", "1Macc"},
    {"2 Mak", "2Macc"},
    {"Job", "Job", kAlways},
    {"Žl", "Ps"},
    {"Přís", "Prov"},
    {"Kaz", "Eccl"},
    {"Pís", "Song"},
    {"Mdr", "Wis"},
    {"Sir", "Sir", kAlways},
    {"Iz", "Isa"},
    {"Jer", "Jer"},
    {"Pláč", "Lam", kAlways},
    {"Bar", "Bar", kAlways},
    {"Ez", "Ezek", kAlways},
    {"Dan", "Dan", kAlways},
    {"Oz", "Hos"},
    {"Jl", "Joel"},
    {"Am", "Amos", kAlways},
    {"Abd", "Obad"},
    {"Jon", "Jonah"},
    {"Mich", "Mic"},
    {"Nah", "Nah"},
    {"Hab", "Hab"},
    {"Sof", "Zeph", kAlways},
    {"Ag", "Hag"},
    {"Zach", "Zech"},
    {"Mal", "Mal"},
    {"Mt", "Matt"},
    {"Mk", "Mark"},
    {"Lk", "Luke"},
    {"Jan", "John", kAlways},
    {"Sk", "Acts"},
    {"Řím", "Rom", kAlways},
    {"1 Kor", "1Cor"},
    {"2 Kor", "2Cor"},
    {"Gal", "Gal"},
    {"Ef", "Eph"},
    {"Flp", "Phil"},
    {"Kol", "Col"},
    {"1 Sol", "1Thess"},
    {"2 Sol", "2Thess"},
    {"1 Tim", "1Tim"},
    {"2 Tim", "2Tim"},
    {"Tit", "Titus", kAlways},
    {"Flm", "Phlm"},
    {"Žid", "Heb", kAlways},
    {"Jak", "Jas", kAlways},
    {"1 Petr", "1Pet"},
    {"2 Petr", "2Pet"},
    {"1 Jan", "1John"},
    {"2 Jan", "2John"},
    {"3 Jan", "3John"},
    {"Jud", "Jude"},
    {"Zj", "Rev"},
};

constexpr BookFormRecord kNames[] = {
    {"1 Mojžíšova", "Gen"},
    {"Genesis", "Gen"},
    {"2 Mojžíšova", "Exod"},
    {"Exodus", "Exod"},
    {"3 Mojžíšova", "Lev"},
    {"Leviticus", "Lev"},
    {"4 Mojžíšova", "Num"},
    {"Numeri", "Num"},
    {"5 Mojžíšova", "Deut"},
    {"Deuteronomium", "Deut"},
    {"Jozue", "Josh"},
    {"Soudců", "Judg"},
    {"Rút", "Ruth", kAlways},
    {"1 Samuelova", "1Sam"},
    {"2 Samuelova", "2Sam"},
    {"1 Královská", "1Kgs"},
    {"2 Královská", "2Kgs"},
    {"1 Paralipomenon", "1Chr"},
    {"2 Paralipomenon", "2Chr"},
    {"1 Letopisů", "1Chr"},
    {"2 Letopisů", "2Chr"},
    {"Ezdráš", "Ezra"},
    {"Nehemjáš", "Neh"},
    {"Nehemiáš", "Neh"},
    {"Ester", "Esth", kAlways},
    {"Jób", "Job", kAlways},
    {"Žalm", "Ps"},
    {"Žalmy", "Ps"},
    {"Přísloví", "Prov", kAlways},
    {"Kazatel", "Eccl", kAlways},
    {"Píseň písní", "Song"},
    {"Izajáš", "Isa"},
    {"Izaiáš", "Isa"},
    {"Jeremjáš", "Jer"},
    {"Jeremiáš", "Jer"},
    {"Pláč Jeremjášův", "Lam"},
    {"Pláč Jeremiášův", "Lam"},
    {"Ezechiel", "Ezek"},
    {"Daniel", "Dan", kAlways},
    {"Ozeáš", "Hos"},
    {"Jóel", "Joel"},
    {"Ámos", "Amos"},
    {"Abdijáš", "Obad"},
    {"Abdiáš", "Obad"},
    {"Jonáš", "Jonah", kAlways},
    {"Micheáš", "Mic"},
    {"Nahum", "Nah"},
    {"Abakuk", "Hab"},
    {"Sofonjáš", "Zeph"},
    {"Sofoniáš", "Zeph"},
    {"Ageus", "Hag"},
    {"Aggeus", "Hag"},
    {"Zacharjáš", "Zech"},
    {"Zachariáš", "Zech"},
    {"Malachiáš", "Mal"},
    {"Matouš", "Matt", kAlways},
    {"Marek", "Mark", kAlways},
    {"Lukáš", "Luke", kAlways},
    {"Jan", "John", kAlways},
    {"Skutky", "Acts"},
    {"Skutky apoštolů", "Acts"},
    {"Římanům", "Rom"},
    {"1 Korintským", "1Cor"},
    {"2 Korintským", "2Cor"},
    {"Galatským", "Gal"},
    {"Efezským", "Eph"},
    {"Filipským", "Phil"},
    {"Koloským", "Col"},
    {"1 Tesalonickým", "1Thess"},
    {"2 Tesalonickým", "2Thess"},
    {"1 Timoteovi", "1Tim"},
    {"2 Timoteovi", "2Tim"},
    {"Titovi", "Titus"},
    {"Filemonovi", "Phlm"},
    {"Židům", "Heb"},
    {"Jakubův", "Jas"},
    {"Jakubova", "Jas"},
    {"1 Petrův", "1Pet"},
    {"2 Petrův", "2Pet"},
    {"1 Petrova", "1Pet"},
    {"2 Petrova", "2Pet"},
    {"1 Janův", "1John"},
    {"2 Janův", "2John"},
    {"3 Janův", "3John"},
    {"1 Janova", "1John"},
    {"2 Janova", "2John"},
    {"3 Janova", "3John"},
    {"Judův", "Jude"},
    {"Judova", "Jude"},
    {"Zjevení", "Rev"},
    {"Zjevení Janovo", "Rev"},
    {"Tobijáš", "Tob"},
    {"Tobiáš", "Tob", kAlways},
    {"Júdit", "Jdt", kAlways},
    {"Judita", "Jdt", kAlways},
    {"1 Makabejská", "1Macc"},
    {"2 Makabejská", "2Macc"},
    {"Moudrost", "Wis", kAlways},
    {"Moudrost Šalomounova", "Wis"},
    {"Sírachovec", "Sir"},
    {"Báruk", "Bar"},
};

// Every OSIS code above names a book of the table of books.
consteval bool AllKnown(std::span<const BookFormRecord> forms)
{
    for (const BookFormRecord& f : forms) {
        bool known = false;
        for (std::string_view osis :
             {"Gen",    "Exod", "Lev",  "Num",   "Deut",  "Josh",  "Judg", "Ruth", "1Sam", "2Sam",  "1Kgs",  "2Kgs",  "1Chr",
              "2Chr",   "Ezra", "Neh",  "Esth",  "Job",   "Ps",    "Prov", "Eccl", "Song", "Isa",   "Jer",   "Lam",   "Ezek",
              "Dan",    "Hos",  "Joel", "Amos",  "Obad",  "Jonah", "Mic",  "Nah",  "Hab",  "Zeph",  "Hag",   "Zech",  "Mal",
              "Matt",   "Mark", "Luke", "John",  "Acts",  "Rom",   "1Cor", "2Cor", "Gal",  "Eph",   "Phil",  "Col",   "1Thess",
              "2Thess", "1Tim", "2Tim", "Titus", "Phlm",  "Heb",   "Jas",  "1Pet", "2Pet", "1John", "2John", "3John", "Jude",
              "Rev",    "Tob",  "Jdt",  "1Macc", "2Macc", "Wis",   "Sir",  "Bar"})
            known = known || osis == f.osis;
        if (!known) return false;
    }
    return true;
}
static_assert(AllKnown(kEcumenical) && AllKnown(kCatholic) && AllKnown(kNames));

// The families --books names, in the order "all" takes them. A new family is its forms above and
// one entry here; the help, the errors and the lookups follow from it.
constexpr BookFamily kFamilies[] = {
    {"table", "the house table's 75 abbreviations", {}, true},
    {"ecumenical", "the abbreviations of the Czech ecumenical translation", kEcumenical},
    {"catholic", "the abbreviations of the Czech Catholic liturgical books", kCatholic},
    {"names", "the books' names as Czech Bibles head them", kNames},
};
static_assert(kFamilies[0].houseTable, "an empty list, and the start of \"all\", is the house table");

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A numbered book written as the families write it, "1 Kor", from "1Kor", "1.Kor", "1. Kor",
// "I. Kor" or "II.Kor" (1 to 5, for the books of Moses); any other form as it is.
std::string NumberedForm(std::string_view form)
{
    std::size_t i = 0;
    int number = 0;
    if (!form.empty() && form[0] >= '1' && form[0] < '1' + kHighestBookNumber) {
        number = form[0] - '0';
        i = 1;
    } else {
        // The longest numeral the form begins with ("IV" rather than "I").
        for (std::size_t n = 0; n < std::size(kRomanNumerals); ++n) {
            const std::string_view roman = kRomanNumerals[n];
            if (roman.size() > i && form.substr(0, roman.size()) == roman) {
                number = static_cast<int>(n + 1);
                i = roman.size();
            }
        }
        // A roman number needs its period: "I" is a word too.
        if (number == 0 || i >= form.size() || form[i] != '.') return std::string(form);
    }
    if (i < form.size() && form[i] == '.') ++i;
    while (i < form.size() && form[i] == ' ') ++i;
    const auto c = i < form.size() ? static_cast<unsigned char>(form[i]) : 0;
    if (!((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && c < 0x80) return std::string(form);
    std::string written(1, static_cast<char>('0' + number));
    written += ' ';
    written.append(form.substr(i));
    return written;
}

}  // namespace

std::span<const BookFamily> Families() { return kFamilies; }

const BookFamily& TableFamily() { return kFamilies[0]; }

std::string FamilyNames(std::span<const BookFamily> known)
{
    std::string names;
    for (const BookFamily& f : known) (names += names.empty() ? "" : ", ") += f.name;
    return names;
}

std::vector<const BookFamily*> ParseFamilies(std::string_view list, std::span<const BookFamily> known)
{
    std::vector<const BookFamily*> families;
    auto add = [&families](const BookFamily& f) {
        if (std::find(families.begin(), families.end(), &f) == families.end()) families.push_back(&f);
    };
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view name = Trim(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (name.empty()) continue;
        if (name == "all") {
            for (const BookFamily& f : known) add(f);
            continue;
        }
        const auto named = std::find_if(known.begin(), known.end(), [name](const BookFamily& f) { return f.name == name; });
        if (named == known.end())
            throw BookFormsError("unknown book family \"" + std::string(name) + "\" (known: " + FamilyNames(known) + ", all)");
        add(*named);
    }
    if (families.empty()) families.push_back(&TableFamily());
    return families;
}

std::vector<UserBookForm> ParseBookFormsTsv(std::string_view text)
{
    std::vector<UserBookForm> forms;
    std::size_t number = 0;
    // Editors on Windows begin a UTF-8 text with a byte-order mark.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (Trim(line).empty() || Trim(line).front() == '#') continue;
        auto fail = [number](const std::string& why) { throw BookFormsError("line " + std::to_string(number) + ": " + why); };
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) fail("expected a form, a tab and an OSIS code");
        const std::string_view form = Trim(line.substr(0, tab));
        const std::string_view osis = Trim(line.substr(tab + 1));
        if (osis.find('\t') != std::string_view::npos) fail("more than two fields");
        if (form.empty()) fail("empty form");
        if (osis.empty()) fail("empty OSIS code");
        for (unsigned char c : form)
            if (c < 0x20 || c == 0x7F) fail("control character in the form");
        if (form.find("  ") != std::string_view::npos) fail("two spaces in the form");
        if (form.size() > 60) fail("form longer than 60 bytes");
        if (!BookByOsis(osis)) fail("unknown OSIS code \"" + std::string(osis) + "\"");
        const std::string written = NumberedForm(form);
        if (written.find(' ') != std::string::npos && written[0] >= '1' && written[0] <= '5' &&
            written.find(' ', 2) != std::string::npos)
            fail("a numbered book's form of several words");
        forms.push_back({written, std::string(osis)});
    }
    return forms;
}

}  // namespace citation
