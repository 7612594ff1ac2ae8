// The families of written forms. Where each list comes from:
// - ecumenical: the list of abbreviations printed in the Czech ecumenical translation (Český
//   ekumenický překlad) and used by the Czech Bible Society's editions: Gn ... Zj, with L, J, Ř,
//   Ga, Fp, Ko, 1Te, Ju, and Tob, Jdt, Mdr, Sír, Bár, 1Mak, 2Mak for the deuterocanonical books.
// - catholic: the abbreviations of the Czech Catholic liturgical books (the lectionaries and the
//   breviary, after the Czech Jerusalem Bible): Lk, Jan, Řím, 1 Kor, Gal, Flp, Kol, 1 Sol, Žl,
//   Přís, Sir, Mdr, Jdt, Žid, Jak, 1 Petr, Jud for Jude, ..., and the variants parish pages write
//   beside them (1 Sm, Žlm).
// - names: the names the Czech Bibles head their books with (the ecumenical translation's headings,
//   "1. Mojžíšova" ... "Zjevení Janovo"), with the older spellings of the Kralice Bible and of the
//   daily-texts booklets that citations still use ("Izaiáš", "Jeremiáš", "1. Janova", "Aggeus"),
//   the Latin names of the books of Moses, the Czech Jerusalem Bible's names of the letters
//   ("Korinťanům", "Soluňanům"), the full titles ("První kniha Mojžíšova", "Druhý list Petrův",
//   "Evangelium podle Matouše", "List Židům", "Kniha Žalmů") and the cases citations put the
//   names in ("podle Matouše", "u Izaiáše", "v Žalmu", "ze Skutků apoštolských"). Written all in
//   capitals, as headings write them ("MATOUŠ", "ŽALM 23"), they are read too.
// - kralice: the abbreviations of the Kralice Bible's editions (1 Mojž, Žalm, Přísl, Abak, Agg,
//   Malach, Mat, Mar, Luk, Skut, Filem, Zjev) and of Bible 21 (Gen, Soud, 1 Let, Ezech, Fil, 1 Tes,
//   Flm, 1 Petr).
// - short: short forms that are often something else in Czech text ("He" an interjection, "Dn",
//   "Jn", "1 P" as international pages and translated notes write them): opt-in, read only when
//   named.
// Forms are compared in base letters, so "Rút" also stands for "Rut"; a spelling is listed once.
#include "citation/core/book_forms.hpp"

#include <algorithm>

#include "citation/core/bible_books.hpp"
#include "citation/core/lexicon.hpp"

namespace citation {

namespace {

// Short names that keep the rows below narrow. A row without a third value takes the record's
// default, Everyday::No.
constexpr Everyday kAlways = Everyday::Always;
constexpr Everyday kPlain = Everyday::WithoutDiacritics;

// "Sír" and "Bár" count as everyday words here only without their diacritics, while the Catholic
// list spells them "Sir" and "Bar" and marks them kAlways. Both spellings fold to one key in the
// lookup, which keeps the flag of whichever family is registered first.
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
    {"1 Sm", "1Sam"},
    {"2 Sm", "2Sam"},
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
    {"Žlm", "Ps"},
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
    {"První kniha Mojžíšova", "Gen"},
    {"Druhá kniha Mojžíšova", "Exod"},
    {"Třetí kniha Mojžíšova", "Lev"},
    {"Čtvrtá kniha Mojžíšova", "Num"},
    {"Pátá kniha Mojžíšova", "Deut"},
    {"Jozue", "Josh"},
    {"Kniha Jozue", "Josh"},
    {"Soudců", "Judg"},
    {"Kniha Soudců", "Judg"},
    {"Rút", "Ruth", kAlways},
    {"Kniha Rút", "Ruth"},
    {"1 Samuelova", "1Sam"},
    {"2 Samuelova", "2Sam"},
    {"První kniha Samuelova", "1Sam"},
    {"Druhá kniha Samuelova", "2Sam"},
    {"1 Královská", "1Kgs"},
    {"2 Královská", "2Kgs"},
    {"První kniha královská", "1Kgs"},
    {"Druhá kniha královská", "2Kgs"},
    {"První kniha Královská", "1Kgs"},
    {"Druhá kniha Královská", "2Kgs"},
    {"1 Paralipomenon", "1Chr"},
    {"2 Paralipomenon", "2Chr"},
    {"1 Letopisů", "1Chr"},
    {"2 Letopisů", "2Chr"},
    {"První kniha Paralipomenon", "1Chr"},
    {"Druhá kniha Paralipomenon", "2Chr"},
    {"První kniha letopisů", "1Chr"},
    {"Druhá kniha letopisů", "2Chr"},
    {"První kniha kronik", "1Chr"},
    {"Druhá kniha kronik", "2Chr"},
    {"Ezdráš", "Ezra"},
    {"Nehemjáš", "Neh"},
    {"Nehemiáš", "Neh"},
    {"Ester", "Esth", kAlways},
    {"Jób", "Job", kAlways},
    {"Kniha Jób", "Job"},
    {"Žalm", "Ps"},
    {"Žalmy", "Ps"},
    {"Žalmu", "Ps"},
    {"Kniha Žalmů", "Ps"},
    {"Přísloví", "Prov", kAlways},
    {"Kniha Přísloví", "Prov"},
    {"Kazatel", "Eccl", kAlways},
    {"Kniha Kazatel", "Eccl"},
    {"Píseň písní", "Song"},
    {"Izajáš", "Isa"},
    {"Izaiáš", "Isa"},
    {"Izajáše", "Isa"},
    {"Izaiáše", "Isa"},
    {"Jeremjáš", "Jer"},
    {"Jeremiáš", "Jer"},
    {"Jeremjáše", "Jer"},
    {"Jeremiáše", "Jer"},
    {"Pláč Jeremjášův", "Lam"},
    {"Pláč Jeremiášův", "Lam"},
    {"Ezechiel", "Ezek"},
    {"Ezechiela", "Ezek"},
    {"Daniel", "Dan", kAlways},
    {"Daniela", "Dan", kAlways},
    {"Ozeáš", "Hos"},
    {"Ozeáše", "Hos"},
    {"Jóel", "Joel"},
    {"Ámos", "Amos"},
    {"Abdijáš", "Obad"},
    {"Abdiáš", "Obad"},
    {"Jonáš", "Jonah", kAlways},
    {"Jonáše", "Jonah", kAlways},
    {"Micheáš", "Mic"},
    {"Micheáše", "Mic"},
    {"Nahum", "Nah"},
    {"Abakuk", "Hab"},
    {"Sofonjáš", "Zeph"},
    {"Sofoniáš", "Zeph"},
    {"Ageus", "Hag"},
    {"Aggeus", "Hag"},
    {"Zacharjáš", "Zech"},
    {"Zachariáš", "Zech"},
    {"Zacharjáše", "Zech"},
    {"Zachariáše", "Zech"},
    {"Malachiáš", "Mal"},
    {"Malachiáše", "Mal"},
    {"Matouš", "Matt", kAlways},
    {"Matouše", "Matt", kAlways},
    {"Evangelium podle Matouše", "Matt"},
    {"Matoušovo evangelium", "Matt"},
    {"Marek", "Mark", kAlways},
    {"Marka", "Mark", kAlways},
    {"Evangelium podle Marka", "Mark"},
    {"Markovo evangelium", "Mark"},
    {"Lukáš", "Luke", kAlways},
    {"Lukáše", "Luke", kAlways},
    {"Evangelium podle Lukáše", "Luke"},
    {"Lukášovo evangelium", "Luke"},
    {"Jan", "John", kAlways},
    {"Jana", "John", kAlways},
    {"Evangelium podle Jana", "John"},
    {"Janovo evangelium", "John"},
    {"Skutky", "Acts"},
    {"Skutky apoštolů", "Acts"},
    {"Skutky apoštolské", "Acts"},
    {"Skutků apoštolů", "Acts"},
    {"Skutků apoštolských", "Acts"},
    {"Římanům", "Rom"},
    {"List Římanům", "Rom"},
    {"1 Korintským", "1Cor"},
    {"2 Korintským", "2Cor"},
    {"1 Korinťanům", "1Cor"},
    {"2 Korinťanům", "2Cor"},
    {"První list Korintským", "1Cor"},
    {"Druhý list Korintským", "2Cor"},
    {"První list Korinťanům", "1Cor"},
    {"Druhý list Korinťanům", "2Cor"},
    {"Galatským", "Gal"},
    {"Galaťanům", "Gal"},
    {"List Galatským", "Gal"},
    {"List Galaťanům", "Gal"},
    {"Efezským", "Eph"},
    {"Efezanům", "Eph"},
    {"Efesanům", "Eph"},
    {"List Efezským", "Eph"},
    {"List Efezanům", "Eph"},
    {"Filipským", "Phil"},
    {"Filipanům", "Phil"},
    {"List Filipským", "Phil"},
    {"List Filipanům", "Phil"},
    {"Koloským", "Col"},
    {"Kolosanům", "Col"},
    {"List Koloským", "Col"},
    {"List Kolosanům", "Col"},
    {"1 Tesalonickým", "1Thess"},
    {"2 Tesalonickým", "2Thess"},
    {"1 Soluňanům", "1Thess"},
    {"2 Soluňanům", "2Thess"},
    {"První list Tesalonickým", "1Thess"},
    {"Druhý list Tesalonickým", "2Thess"},
    {"První list Soluňanům", "1Thess"},
    {"Druhý list Soluňanům", "2Thess"},
    {"1 Timoteovi", "1Tim"},
    {"2 Timoteovi", "2Tim"},
    {"První list Timoteovi", "1Tim"},
    {"Druhý list Timoteovi", "2Tim"},
    {"Titovi", "Titus"},
    {"List Titovi", "Titus"},
    {"Filemonovi", "Phlm"},
    {"List Filemonovi", "Phlm"},
    {"Židům", "Heb"},
    {"List Židům", "Heb"},
    {"Jakubův", "Jas"},
    {"Jakubova", "Jas"},
    {"List Jakubův", "Jas"},
    {"1 Petrův", "1Pet"},
    {"2 Petrův", "2Pet"},
    {"1 Petrova", "1Pet"},
    {"2 Petrova", "2Pet"},
    {"První list Petrův", "1Pet"},
    {"Druhý list Petrův", "2Pet"},
    {"1 Janův", "1John"},
    {"2 Janův", "2John"},
    {"3 Janův", "3John"},
    {"1 Janova", "1John"},
    {"2 Janova", "2John"},
    {"3 Janova", "3John"},
    {"První list Janův", "1John"},
    {"Druhý list Janův", "2John"},
    {"Třetí list Janův", "3John"},
    {"Judův", "Jude"},
    {"Judova", "Jude"},
    {"List Judův", "Jude"},
    {"Zjevení", "Rev"},
    {"Zjevení Janovo", "Rev"},
    {"Janovo zjevení", "Rev"},
    {"Janovo Zjevení", "Rev"},
    {"Tobijáš", "Tob"},
    {"Tobiáš", "Tob", kAlways},
    {"Júdit", "Jdt", kAlways},
    {"Judita", "Jdt", kAlways},
    {"1 Makabejská", "1Macc"},
    {"2 Makabejská", "2Macc"},
    {"První kniha makabejská", "1Macc"},
    {"Druhá kniha makabejská", "2Macc"},
    {"První kniha Makabejská", "1Macc"},
    {"Druhá kniha Makabejská", "2Macc"},
    {"Moudrost", "Wis", kAlways},
    {"Moudrost Šalomounova", "Wis"},
    {"Sírachovec", "Sir"},
    {"Báruk", "Bar"},
    // The titles with their number in digits: "1. kniha Mojžíšova", "2. list Petrův".
    {"1 kniha Mojžíšova", "Gen"},
    {"2 kniha Mojžíšova", "Exod"},
    {"3 kniha Mojžíšova", "Lev"},
    {"4 kniha Mojžíšova", "Num"},
    {"5 kniha Mojžíšova", "Deut"},
    {"1 kniha Samuelova", "1Sam"},
    {"2 kniha Samuelova", "2Sam"},
    {"1 kniha královská", "1Kgs"},
    {"2 kniha královská", "2Kgs"},
    {"1 kniha Makabejská", "1Macc"},
    {"2 kniha Makabejská", "2Macc"},
    {"1 list Korintským", "1Cor"},
    {"2 list Korintským", "2Cor"},
    {"1 list Korinťanům", "1Cor"},
    {"2 list Korinťanům", "2Cor"},
    {"1 list Tesalonickým", "1Thess"},
    {"2 list Tesalonickým", "2Thess"},
    {"1 list Soluňanům", "1Thess"},
    {"2 list Soluňanům", "2Thess"},
    {"1 list Timoteovi", "1Tim"},
    {"2 list Timoteovi", "2Tim"},
    {"1 list Petrův", "1Pet"},
    {"2 list Petrův", "2Pet"},
    {"1 list Janův", "1John"},
    {"2 list Janův", "2John"},
    {"3 list Janův", "3John"},
};

constexpr BookFormRecord kKralice[] = {
    {"1 Mojž", "Gen"},
    {"2 Mojž", "Exod"},
    {"3 Mojž", "Lev"},
    {"4 Mojž", "Num"},
    {"5 Mojž", "Deut"},
    {"Gen", "Gen"},
    {"Ex", "Exod"},
    {"Exod", "Exod"},
    {"Lev", "Lev", kAlways},
    {"Num", "Num"},
    {"Deut", "Deut"},
    {"Joz", "Josh"},
    {"Soud", "Judg", kAlways},
    {"Rut", "Ruth", kAlways},
    {"1 Sam", "1Sam"},
    {"2 Sam", "2Sam"},
    {"1 Král", "1Kgs"},
    {"2 Král", "2Kgs"},
    {"1 Par", "1Chr"},
    {"2 Par", "2Chr"},
    {"1 Let", "1Chr"},
    {"2 Let", "2Chr"},
    {"Ezd", "Ezra"},
    {"Neh", "Neh"},
    {"Est", "Esth"},
    {"Job", "Job", kAlways},
    {"Žalm", "Ps"},
    {"Přísl", "Prov"},
    {"Přís", "Prov"},
    {"Kaz", "Eccl"},
    {"Pís", "Song"},
    {"Iz", "Isa"},
    {"Jer", "Jer"},
    {"Pláč", "Lam", kAlways},
    {"Ez", "Ezek", kAlways},
    {"Ezech", "Ezek"},
    {"Dan", "Dan", kAlways},
    {"Oz", "Hos"},
    {"Jóel", "Joel", kAlways},
    {"Jl", "Joel"},
    {"Am", "Amos", kAlways},
    {"Abd", "Obad"},
    {"Jon", "Jonah"},
    {"Mich", "Mic"},
    {"Nah", "Nah"},
    {"Abak", "Hab"},
    {"Abk", "Hab"},
    {"Sof", "Zeph", kAlways},
    {"Agg", "Hag"},
    {"Ag", "Hag"},
    {"Zach", "Zech"},
    {"Malach", "Mal"},
    {"Mal", "Mal"},
    {"Mat", "Matt", kAlways},
    {"Mar", "Mark"},
    {"Luk", "Luke", kAlways},
    {"Jan", "John", kAlways},
    {"Skut", "Acts"},
    {"Sk", "Acts"},
    {"Řím", "Rom", kAlways},
    {"1 Kor", "1Cor"},
    {"2 Kor", "2Cor"},
    {"Gal", "Gal"},
    {"Ef", "Eph"},
    {"Fil", "Phil", kAlways},
    {"Kol", "Col", kAlways},
    {"1 Tes", "1Thess"},
    {"2 Tes", "2Thess"},
    {"1 Tim", "1Tim"},
    {"2 Tim", "2Tim"},
    {"Tit", "Titus", kAlways},
    {"Filem", "Phlm"},
    {"Flm", "Phlm"},
    {"Žid", "Heb", kAlways},
    {"Jak", "Jas", kAlways},
    {"1 Petr", "1Pet"},
    {"2 Petr", "2Pet"},
    {"1 Pet", "1Pet"},
    {"2 Pet", "2Pet"},
    {"1 Jan", "1John"},
    {"2 Jan", "2John"},
    {"3 Jan", "3John"},
    {"Jud", "Jude"},
    {"Zjev", "Rev"},
    {"Zj", "Rev"},
};

// Each is a Czech word, a syllable or an abbreviation of something else as often as a book.
constexpr BookFormRecord kShort[] = {
    {"He", "Heb", kAlways}, {"Dn", "Dan"},     {"Jn", "John"},  {"1 Jn", "1John"},
    {"2 Jn", "2John"},      {"3 Jn", "3John"}, {"1 P", "1Pet"}, {"2 P", "2Pet"},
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
            if (osis == f.osis) {
                known = true;
                break;
            }
        if (!known) return false;
    }
    return true;
}
// One family an assertion: each has the compiler's steps of its own.
static_assert(AllKnown(kEcumenical));
static_assert(AllKnown(kCatholic));
static_assert(AllKnown(kNames));
static_assert(AllKnown(kKralice));
static_assert(AllKnown(kShort));

// The families --books names, in the order "all" takes them. A new family is its forms above and
// one entry here; the help, the errors and the lookups follow from it.
constexpr BookFamily kFamilies[] = {
    {"table", "the house table's 75 abbreviations", {}, true},
    {"ecumenical", "the abbreviations of the Czech ecumenical translation", kEcumenical},
    {"catholic", "the abbreviations of the Czech Catholic liturgical books", kCatholic},
    {.name = "names", .description = "the books' names as Czech Bibles head them", .forms = kNames, .capitals = true},
    {"kralice", "the abbreviations of the Kralice Bible's editions and of Bible 21", kKralice},
    {.name = "short", .description = "short forms that are often something else in text", .forms = kShort, .optIn = true},
};
static_assert(kFamilies[0].houseTable, "an empty list, and the start of \"all\", is the house table");

// Strips spaces and tabs only, and returns a view into the caller's text. A blank text comes back
// empty.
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

std::string OptInFamilyNames(std::span<const BookFamily> known)
{
    std::string names;
    for (const BookFamily& f : known)
        if (f.optIn) (names += names.empty() ? "" : ", ") += f.name;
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
            for (const BookFamily& f : known)
                if (!f.optIn) add(f);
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
        forms.push_back({written, std::string(osis)});
    }
    return forms;
}

}  // namespace citation
