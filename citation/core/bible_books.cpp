// The book table: names, the site's pages, the house-table abbreviations and the verse bounds of every chapter.
//
// Where the counts come from: the versification headers canon.h and canon_*.h (KJV, KJVA, NRSV, NRSVA, MT,
// Leningrad, Vulg, LXX, Orthodox, Synodal, SynodalProt, Luther, German) of Debian's libsword-dev
// 1.9.0+dfsg-4+b4, read by gen_bible_verses.py, which rewrites the verse tables below.
// The rule: a book has the most chapters any of those versifications gives it, and each chapter the most
// verses any gives it, so that no citation a common versification holds is rejected. Books some print apart
// count as the chapters others number them as: Greek Esther as Esth 1-16, the Letter of Jeremiah as Bar 6,
// Susanna and Bel as Dan 13 and 14, the additional psalm as Ps 151.
#include "citation/core/bible_books.hpp"

#include <iterator>

namespace citation {
namespace {

// clang-format off
// <verse tables: gen_bible_verses.py>
constexpr std::uint8_t kVersesGen[] = {
    31, 25, 25, 26, 32, 23, 24, 22, 29, 32, 32, 20, 18, 24, 21, 16, 27, 33, 39, 18,
    34, 24, 20, 67, 34, 35, 46, 22, 35, 43, 55, 33, 20, 31, 29, 44, 36, 30, 23, 23,
    57, 39, 34, 34, 28, 34, 31, 22, 33, 26,
};
// The position in the array is the chapter number less one, and the array's length is the book's
// number of chapters, so a count dropped in the middle shifts all later chapters. Full rows hold
// twenty counts, so chapter 21 opens the second row. Chapters 7 and 8 show the effect of taking
// the maximum: Hebrew Bibles divide them 29 and 28, English ones 25 and 32, and the table keeps 29
// and 32.
constexpr std::uint8_t kVersesExod[] = {
    22, 25, 22, 31, 23, 30, 29, 32, 35, 29, 10, 51, 22, 31, 27, 36, 16, 27, 25, 26,
    37, 31, 33, 18, 40, 37, 21, 43, 46, 38, 18, 35, 23, 35, 35, 40, 29, 31, 43, 38,
};
// Chapter 5 has 26 verses as in Hebrew Bibles, where English ones end it at 19 and begin chapter
// 6.
constexpr std::uint8_t kVersesLev[] = {
    17, 16, 17, 35, 26, 40, 38, 36, 24, 20, 47, 8, 59, 57, 33, 34, 16, 30, 37, 27,
    24, 33, 44, 23, 55, 46, 34,
};
// Chapter 16 takes its 50 from the English division and chapter 17 its 28 from the Hebrew one,
// which ends chapter 16 at verse 35.
constexpr std::uint8_t kVersesNum[] = {
    54, 34, 51, 49, 31, 27, 89, 26, 23, 36, 35, 16, 34, 45, 41, 50, 28, 32, 22, 30,
    35, 41, 30, 25, 19, 65, 23, 31, 40, 17, 54, 42, 56, 29, 34, 13,
};
// Chapters 12 and 13 hold 32 and 19, though a single Bible has either 32 and 18 or 31 and 19.
constexpr std::uint8_t kVersesDeut[] = {
    46, 37, 29, 49, 33, 25, 26, 20, 29, 22, 32, 32, 19, 29, 23, 22, 20, 22, 21, 20,
    23, 30, 26, 24, 19, 19, 27, 69, 29, 20, 30, 52, 29, 12,
};
constexpr std::uint8_t kVersesJosh[] = {
    18, 24, 17, 25, 16, 27, 26, 35, 33, 43, 23, 24, 33, 15, 64, 10, 18, 28, 54, 9,
    49, 34, 16, 36,
};
constexpr std::uint8_t kVersesJudg[] = {
    36, 23, 31, 24, 32, 40, 25, 35, 57, 18, 40, 15, 25, 20, 20, 31, 13, 32, 30, 48,
    25,
};
constexpr std::uint8_t kVersesRuth[] = {
    22, 23, 18, 22,
};
// Chapter 23 keeps the English 29 verses and chapter 24 the Hebrew 23, because the verse at the
// border is counted in one or the other.
constexpr std::uint8_t kVerses1Sam[] = {
    28, 36, 21, 22, 12, 21, 17, 22, 27, 27, 15, 25, 23, 52, 35, 23, 58, 30, 24, 43,
    16, 23, 29, 23, 44, 25, 12, 25, 11, 32, 13,
};
constexpr std::uint8_t kVerses2Sam[] = {
    27, 32, 39, 12, 26, 23, 29, 18, 13, 19, 27, 31, 39, 33, 37, 23, 29, 33, 44, 26,
    22, 51, 41, 25,
};
// Chapter 4 has the English 34 verses and chapter 5 the Hebrew 32, where the chapter begins
// fourteen verses earlier.
constexpr std::uint8_t kVerses1Kgs[] = {
    53, 71, 39, 34, 32, 38, 51, 66, 28, 33, 44, 54, 34, 31, 34, 42, 24, 46, 21, 43,
    43, 54,
};
constexpr std::uint8_t kVerses2Kgs[] = {
    22, 25, 27, 44, 27, 35, 20, 29, 37, 36, 21, 22, 25, 29, 39, 20, 41, 37, 37, 21,
    26, 20, 37, 20, 30,
};
// Chapter 5 has the Hebrew 41 verses and chapter 6 the English 81; the fifteen verses between the
// two borders can be cited either way.
constexpr std::uint8_t kVerses1Chr[] = {
    54, 55, 24, 43, 41, 81, 40, 40, 44, 14, 47, 41, 14, 17, 29, 43, 27, 17, 19, 8,
    30, 19, 32, 31, 31, 32, 34, 21, 30,
};
constexpr std::uint8_t kVerses2Chr[] = {
    18, 18, 17, 23, 14, 42, 22, 18, 31, 19, 23, 16, 23, 15, 19, 14, 19, 34, 11, 37,
    20, 12, 21, 27, 28, 23, 9, 27, 36, 27, 21, 33, 25, 33, 31, 31,
};
constexpr std::uint8_t kVersesEzra[] = {
    11, 70, 13, 24, 17, 22, 28, 36, 15, 44,
};
// Chapter 3 runs to 38 as in Hebrew Bibles and chapter 4 to 23 as in English ones.
constexpr std::uint8_t kVersesNeh[] = {
    11, 20, 38, 23, 19, 19, 73, 18, 38, 40, 36, 47, 31,
};
// Sixteen counts make chapters() 16, so Holds(16, 24) is true and Holds(17) false, although Bibles
// without the Greek additions end at chapter 10.
constexpr std::uint8_t kVersesEsth[] = {
    22, 23, 15, 17, 22, 14, 10, 17, 35, 13, 17, 7, 30, 19, 24, 24,
};
// Chapter 40 has the Hebrew 32 verses and chapter 41 the English 34.
constexpr std::uint8_t kVersesJob[] = {
    22, 18, 26, 21, 27, 30, 22, 22, 35, 22, 20, 25, 28, 22, 35, 23, 16, 21, 29, 29,
    34, 30, 17, 25, 6, 14, 23, 28, 25, 31, 40, 22, 33, 37, 16, 34, 24, 41, 35, 32,
    34, 22,
};
// Numberings differ by one over much of the book, so neighbours often share a count: the psalm of
// 176 verses is 119 in the Hebrew numbering and 118 in the Greek, and both places hold 176. Psalm
// 9 has 40 because the Greek numbering joins 9 and 10. The largest count here, 176, still fits the
// 8-bit element, whose limit is 255.
constexpr std::uint8_t kVersesPs[] = {
    6, 13, 9, 10, 13, 11, 18, 10, 40, 18, 9, 9, 7, 7, 11, 15, 51, 51, 15, 14,
    32, 32, 10, 22, 22, 14, 14, 11, 13, 25, 25, 22, 23, 28, 28, 40, 40, 23, 18, 18,
    14, 12, 27, 27, 18, 12, 15, 21, 23, 23, 21, 11, 9, 24, 24, 14, 12, 19, 18, 14,
    13, 13, 12, 14, 20, 20, 36, 37, 37, 24, 24, 28, 28, 23, 13, 21, 72, 72, 20, 20,
    17, 19, 19, 14, 17, 17, 19, 53, 53, 17, 16, 16, 23, 23, 13, 13, 12, 9, 9, 8,
    29, 29, 36, 45, 48, 48, 43, 31, 31, 10, 10, 10, 26, 18, 19, 19, 29, 176, 176, 8,
    9, 9, 8, 8, 7, 6, 6, 8, 8, 8, 18, 18, 3, 21, 27, 26, 9, 24, 24, 14,
    10, 12, 15, 22, 21, 11, 20, 14, 9, 6, 7,
};
constexpr std::uint8_t kVersesProv[] = {
    35, 23, 38, 29, 23, 40, 28, 37, 25, 33, 31, 31, 27, 36, 38, 33, 30, 25, 29, 30,
    31, 31, 36, 77, 31, 29, 29, 30, 49, 35, 31,
};
constexpr std::uint8_t kVersesEccl[] = {
    18, 26, 22, 17, 20, 12, 30, 17, 18, 20, 10, 14,
};
// Chapter 6 has the English 13 verses and chapter 7 the Hebrew 14.
constexpr std::uint8_t kVersesSong[] = {
    17, 17, 11, 16, 17, 13, 14, 15,
};
// Chapter 8 has the Hebrew 23 verses and chapter 9 the English 21, so the verse at the border is
// accepted as 8:23 and as 9:1.
constexpr std::uint8_t kVersesIsa[] = {
    31, 22, 26, 6, 30, 13, 25, 23, 21, 34, 16, 6, 22, 32, 9, 14, 14, 7, 25, 6,
    17, 25, 18, 23, 12, 21, 13, 29, 24, 33, 9, 20, 24, 17, 10, 22, 38, 22, 8, 31,
    29, 25, 28, 28, 26, 13, 15, 22, 26, 11, 23, 15, 12, 17, 13, 12, 21, 14, 21, 22,
    11, 12, 20, 12, 25, 24,
};
// Chapters 8 and 9 hold 23 and 26, the first from the Hebrew division and the second from the
// English one.
constexpr std::uint8_t kVersesJer[] = {
    19, 37, 25, 31, 31, 30, 34, 23, 26, 25, 23, 17, 27, 22, 21, 21, 27, 23, 15, 18,
    14, 30, 42, 10, 39, 28, 46, 64, 32, 33, 47, 44, 26, 22, 19, 32, 24, 40, 44, 26,
    22, 22, 32, 30, 28, 28, 16, 47, 39, 46, 64, 34,
};
// The 66 of chapter 3 is no slip: it has three verses for each of the 22 letters of the Hebrew
// alphabet.
constexpr std::uint8_t kVersesLam[] = {
    22, 22, 66, 22, 22,
};
// Chapter 20 has the English 49 verses and chapter 21 the Hebrew 37, which counts the last five of
// those as its own.
constexpr std::uint8_t kVersesEzek[] = {
    28, 13, 27, 17, 17, 14, 27, 18, 11, 22, 25, 28, 23, 23, 8, 63, 24, 32, 14, 49,
    37, 31, 49, 27, 17, 21, 36, 26, 21, 26, 18, 32, 33, 31, 15, 38, 28, 23, 29, 49,
    26, 20, 27, 31, 25, 24, 23, 35,
};
// Chapter 3 reaches 100 through the Greek additions; without them it has 30 or 33 verses.
constexpr std::uint8_t kVersesDan[] = {
    21, 49, 100, 37, 31, 29, 28, 27, 27, 21, 45, 13, 65, 42,
};
// Chapter 1 has the English 11 verses and chapter 2 the Hebrew 25.
constexpr std::uint8_t kVersesHos[] = {
    11, 25, 5, 19, 15, 12, 16, 14, 17, 15, 12, 15, 16, 10,
};
// Hebrew Bibles have four chapters where English ones have three, so the last verse is accepted
// both as 3:21 and as 4:21.
constexpr std::uint8_t kVersesJoel[] = {
    20, 32, 21, 21,
};
constexpr std::uint8_t kVersesAmos[] = {
    15, 16, 15, 13, 27, 15, 17, 14, 15,
};
// A book of one chapter still needs the chapter named: Holds(1, 21) is true, but Holds(21) asks
// for a chapter 21 and is false.
constexpr std::uint8_t kVersesObad[] = {
    21,
};
// Chapter 1 has the English 17 verses and chapter 2 the Hebrew 11.
constexpr std::uint8_t kVersesJonah[] = {
    17, 11, 10, 11,
};
// Chapter 4 has the Hebrew 14 verses and chapter 5 the English 15.
constexpr std::uint8_t kVersesMic[] = {
    16, 13, 12, 14, 15, 16, 20,
};
constexpr std::uint8_t kVersesNah[] = {
    15, 14, 19,
};
constexpr std::uint8_t kVersesHab[] = {
    17, 20, 19,
};
constexpr std::uint8_t kVersesZeph[] = {
    18, 15, 21,
};
constexpr std::uint8_t kVersesHag[] = {
    15, 24,
};
// Chapter 1 has the English 21 verses and chapter 2 the Hebrew 17.
constexpr std::uint8_t kVersesZech[] = {
    21, 17, 11, 14, 11, 15, 14, 23, 17, 12, 17, 14, 9, 21,
};
// The 24 of chapter 3 is the Hebrew count, which takes in the six verses that English Bibles print
// as chapter 4.
constexpr std::uint8_t kVersesMal[] = {
    14, 17, 24, 6,
};
constexpr std::uint8_t kVersesMatt[] = {
    25, 23, 17, 25, 48, 34, 29, 34, 38, 42, 30, 50, 58, 36, 39, 28, 27, 35, 30, 34,
    46, 46, 39, 51, 46, 75, 66, 20,
};
constexpr std::uint8_t kVersesMark[] = {
    45, 28, 35, 41, 43, 56, 37, 39, 50, 52, 33, 44, 37, 72, 47, 20,
};
constexpr std::uint8_t kVersesLuke[] = {
    80, 52, 38, 44, 39, 49, 50, 56, 62, 42, 54, 59, 35, 35, 32, 31, 37, 43, 48, 47,
    38, 71, 56, 53,
};
constexpr std::uint8_t kVersesJohn[] = {
    52, 25, 36, 54, 47, 72, 53, 59, 41, 42, 57, 50, 38, 31, 27, 33, 26, 40, 42, 31,
    25,
};
constexpr std::uint8_t kVersesActs[] = {
    26, 47, 26, 37, 42, 15, 60, 40, 43, 48, 30, 25, 52, 28, 41, 40, 34, 28, 41, 38,
    40, 30, 35, 27, 27, 32, 44, 31,
};
constexpr std::uint8_t kVersesRom[] = {
    32, 29, 31, 25, 21, 23, 25, 39, 33, 21, 36, 21, 14, 26, 33, 27,
};
constexpr std::uint8_t kVerses1Cor[] = {
    31, 16, 23, 21, 13, 20, 40, 13, 27, 33, 34, 31, 13, 40, 58, 24,
};
constexpr std::uint8_t kVerses2Cor[] = {
    24, 17, 18, 18, 21, 18, 16, 24, 15, 18, 33, 21, 14,
};
constexpr std::uint8_t kVersesGal[] = {
    24, 21, 29, 31, 26, 18,
};
constexpr std::uint8_t kVersesEph[] = {
    23, 22, 21, 32, 33, 24,
};
constexpr std::uint8_t kVersesPhil[] = {
    30, 30, 21, 23,
};
constexpr std::uint8_t kVersesCol[] = {
    29, 23, 25, 18,
};
constexpr std::uint8_t kVerses1Thess[] = {
    10, 20, 13, 18, 28,
};
constexpr std::uint8_t kVerses2Thess[] = {
    12, 17, 18,
};
constexpr std::uint8_t kVerses1Tim[] = {
    20, 15, 16, 16, 25, 21,
};
constexpr std::uint8_t kVerses2Tim[] = {
    18, 26, 17, 22,
};
constexpr std::uint8_t kVersesTitus[] = {
    16, 15, 15,
};
constexpr std::uint8_t kVersesPhlm[] = {
    25,
};
constexpr std::uint8_t kVersesHeb[] = {
    14, 18, 19, 16, 14, 20, 28, 13, 28, 39, 40, 29, 25,
};
constexpr std::uint8_t kVersesJas[] = {
    27, 26, 18, 17, 20,
};
constexpr std::uint8_t kVerses1Pet[] = {
    25, 25, 22, 19, 14,
};
constexpr std::uint8_t kVerses2Pet[] = {
    21, 22, 18,
};
constexpr std::uint8_t kVerses1John[] = {
    10, 29, 24, 21, 21,
};
constexpr std::uint8_t kVerses2John[] = {
    13,
};
// Some Bibles split the closing greeting and reach 15, others stop at 14.
constexpr std::uint8_t kVerses3John[] = {
    15,
};
constexpr std::uint8_t kVersesJude[] = {
    25,
};
// Chapter 12 has 18 verses because some Bibles count there the sentence that others place at the
// start of 13:1.
constexpr std::uint8_t kVersesRev[] = {
    20, 29, 22, 11, 14, 17, 17, 13, 21, 11, 19, 18, 18, 20, 9, 21, 18, 24, 21, 15,
    27, 21,
};
constexpr std::uint8_t kVersesTob[] = {
    25, 23, 25, 23, 29, 23, 20, 24, 12, 14, 21, 22, 23, 17,
};
constexpr std::uint8_t kVersesJdt[] = {
    16, 28, 15, 17, 29, 21, 32, 36, 19, 23, 23, 21, 31, 19, 16, 31,
};
constexpr std::uint8_t kVerses1Macc[] = {
    68, 70, 60, 61, 68, 63, 50, 32, 73, 89, 74, 54, 54, 49, 41, 24,
};
constexpr std::uint8_t kVerses2Macc[] = {
    36, 33, 40, 50, 27, 31, 42, 36, 29, 38, 38, 46, 26, 46, 40,
};
constexpr std::uint8_t kVersesWis[] = {
    16, 25, 19, 20, 24, 27, 30, 21, 19, 21, 27, 28, 19, 31, 19, 29, 21, 25, 22,
};
constexpr std::uint8_t kVersesSir[] = {
    40, 23, 34, 36, 18, 37, 40, 22, 25, 34, 36, 19, 32, 27, 22, 31, 32, 33, 31, 33,
    31, 33, 38, 47, 36, 29, 33, 30, 35, 40, 42, 28, 33, 31, 26, 31, 34, 39, 42, 32,
    29, 27, 37, 27, 32, 23, 31, 28, 20, 31, 38,
};
// The last chapter's 73 verses bound it as usual: Holds(6, 73) is true, Holds(6, 74) false.
constexpr std::uint8_t kVersesBar[] = {
    22, 35, 38, 37, 9, 73,
};
// </verse tables>
// clang-format on

constexpr BibleBook kBooks[] = {
    {"Gen", "1. Mojžíšova", "GN", kVersesGen, "GEN"},
    {"Exod", "2. Mojžíšova", "EX", kVersesExod, "EXO"},
    {"Lev", "3. Mojžíšova", "LV", kVersesLev, "LEV"},
    {"Num", "4. Mojžíšova", "NU", kVersesNum, "NUM"},
    {"Deut", "5. Mojžíšova", "DT", kVersesDeut, "DEU"},
    {"Josh", "Jozue", "JOZ", kVersesJosh, "JOS"},
    {"Judg", "Soudců", "SD", kVersesJudg, "JDG"},
    {"Ruth", "Rút", "RT", kVersesRuth, "RUT"},
    {"1Sam", "1. Samuelova", "1S", kVerses1Sam, "1SA"},
    {"2Sam", "2. Samuelova", "2S", kVerses2Sam, "2SA"},
    {"1Kgs", "1. Královská", "1KR", kVerses1Kgs, "1KI"},
    {"2Kgs", "2. Královská", "2KR", kVerses2Kgs, "2KI"},
    {"1Chr", "1. Paralipomenon", "1PA", kVerses1Chr, "1CH"},
    {"2Chr", "2. Paralipomenon", "2PA", kVerses2Chr, "2CH"},
    {"Ezra", "Ezdráš", "EZD", kVersesEzra, "EZR"},
    {"Neh", "Nehemjáš", "NEH", kVersesNeh, "NEH"},
    {"Esth", "Ester", "EST", kVersesEsth, "EST"},
    {"Job", "Jób", "JB", kVersesJob, "JOB"},
    {"Ps", "Žalmy", "Z", kVersesPs, "PSA"},
    {"Prov", "Přísloví", "PR", kVersesProv, "PRO"},
    {"Eccl", "Kazatel", "KAZ", kVersesEccl, "ECC"},
    {"Song", "Píseň písní", "PIS", kVersesSong, "SNG"},
    {"Isa", "Izajáš", "IZ", kVersesIsa, "ISA"},
    {"Jer", "Jeremjáš", "JR", kVersesJer, "JER"},
    {"Lam", "Pláč", "PL", kVersesLam, "LAM"},
    {"Ezek", "Ezechiel", "EZ", kVersesEzek, "EZK"},
    {"Dan", "Daniel", "DA", kVersesDan, "DAN"},
    {"Hos", "Ozeáš", "OZ", kVersesHos, "HOS"},
    {"Joel", "Jóel", "JL", kVersesJoel, "JOL"},
    {"Amos", "Ámos", "AM", kVersesAmos, "AMO"},
    {"Obad", "Abdijáš", "ABD", kVersesObad, "OBA"},
    {"Jonah", "Jonáš", "JON", kVersesJonah, "JON"},
    {"Mic", "Micheáš", "MI", kVersesMic, "MIC"},
    {"Nah", "Nahum", "NA", kVersesNah, "NAM"},
    {"Hab", "Abakuk", "ABK", kVersesHab, "HAB"},
    {"Zeph", "Sofonjáš", "SF", kVersesZeph, "ZEP"},
    {"Hag", "Ageus", "AG", kVersesHag, "HAG"},
    {"Zech", "Zacharjáš", "ZA", kVersesZech, "ZEC"},
    {"Mal", "Malachiáš", "MAL", kVersesMal, "MAL"},
    {"Matt", "Matouš", "MT", kVersesMatt, "MAT"},
    {"Mark", "Marek", "MK", kVersesMark, "MRK"},
    {"Luke", "Lukáš", "LK", kVersesLuke, "LUK"},
    {"John", "Jan", "J", kVersesJohn, "JHN"},
    {"Acts", "Skutky apoštolů", "SK", kVersesActs, "ACT"},
    {"Rom", "Římanům", "R", kVersesRom, "ROM"},
    {"1Cor", "1. Korintským", "1K", kVerses1Cor, "1CO"},
    {"2Cor", "2. Korintským", "2K", kVerses2Cor, "2CO"},
    {"Gal", "Galatským", "GAL", kVersesGal, "GAL"},
    {"Eph", "Efezským", "EF", kVersesEph, "EPH"},
    {"Phil", "Filipským", "FP", kVersesPhil, "PHP"},
    {"Col", "Koloským", "KO", kVersesCol, "COL"},
    {"1Thess", "1. Tesalonickým", "1TE", kVerses1Thess, "1TH"},
    {"2Thess", "2. Tesalonickým", "2TE", kVerses2Thess, "2TH"},
    {"1Tim", "1. Timoteovi", "1TM", kVerses1Tim, "1TI"},
    {"2Tim", "2. Timoteovi", "2TM", kVerses2Tim, "2TI"},
    {"Titus", "Titovi", "TT", kVersesTitus, "TIT"},
    {"Phlm", "Filemonovi", "FM", kVersesPhlm, "PHM"},
    {"Heb", "Židům", "ZD", kVersesHeb, "HEB"},
    {"Jas", "Jakubův", "JK", kVersesJas, "JAS"},
    {"1Pet", "1. Petrův", "1PT", kVerses1Pet, "1PE"},
    {"2Pet", "2. Petrův", "2PT", kVerses2Pet, "2PE"},
    {"1John", "1. Janův", "1J", kVerses1John, "1JN"},
    {"2John", "2. Janův", "2J", kVerses2John, "2JN"},
    {"3John", "3. Janův", "3JAN", kVerses3John, "3JN"},
    {"Jude", "Judův", "", kVersesJude, "JUD"},  // the house table has no abbreviation for Jude: "Jud" is Judith
    {"Rev", "Zjevení Janovo", "ZJ", kVersesRev, "REV"},
    {"Tob", "Tobiáš", "TOB", kVersesTob, "TOB"},
    {"Jdt", "Júdit", "JUD", kVersesJdt, "JDT"},
    {"1Macc", "1. Makabejská", "1MAK", kVerses1Macc, "1MA"},
    {"2Macc", "2. Makabejská", "2MAK", kVerses2Macc, "2MA"},
    {"Wis", "Moudrost", "MDR", kVersesWis, "WIS"},
    {"Sir", "Sírachovec", "SI", kVersesSir, "SIR"},
    {"Bar", "Báruk", "BAR", kVersesBar, "BAR"},
};
// Catches a row dropped or added, but not rows that change places. Order matters as much, since a
// BookId is the row's index and moving a row gives its book another id.
static_assert(std::size(kBooks) == 73);

// Runs only in the compiler, so the table below holds finished indices and no lookup is left for
// run time: Id("Gen") is 0, Id("Ps") 18 and Id("Rev") 65. Reaching the throw means the call is no
// constant expression, which is a compile error.
consteval BookId Id(std::string_view osis)
{
    for (std::size_t i = 0; i < std::size(kBooks); ++i) {
        // The cast loses nothing, as the highest index is 72 and a BookId reaches 255.
        if (kBooks[i].osis == osis) return static_cast<BookId>(i);
    }
    throw "no such book";  // a typo below stops the build
}

// The house table in its own order, diacritics dropped as the site's page names drop them.
constexpr TableAbbreviation kTable[] = {
    {"Abd", Id("Obad")},   {"Abk", Id("Hab")},   {"Ag", Id("Hag")},     {"Am", Id("Amos")},    {"Bar", Id("Bar")},
    {"Daniel", Id("Dan")}, {"Da", Id("Dan")},    {"Dt", Id("Deut")},    {"Ef", Id("Eph")},     {"Ester", Id("Esth")},
    {"Est", Id("Esth")},   {"Ex", Id("Exod")},   {"Ezd", Id("Ezra")},   {"Ez", Id("Ezek")},    {"Fp", Id("Phil")},
    {"Fm", Id("Phlm")},    {"Gal", Id("Gal")},   {"Gn", Id("Gen")},     {"Iz", Id("Isa")},     {"Jk", Id("Jas")},
    {"J", Id("John")},     {"Jb", Id("Job")},    {"Jl", Id("Joel")},    {"Jon", Id("Jonah")},  {"Joz", Id("Josh")},
    {"Jr", Id("Jer")},     {"Judit", Id("Jdt")}, {"Jud", Id("Jdt")},    {"Kaz", Id("Eccl")},   {"Ko", Id("Col")},
    {"Lk", Id("Luke")},    {"Lv", Id("Lev")},    {"Mal", Id("Mal")},    {"Mk", Id("Mark")},    {"Mt", Id("Matt")},
    {"Mdr", Id("Wis")},    {"Mi", Id("Mic")},    {"Na", Id("Nah")},     {"Neh", Id("Neh")},    {"Nu", Id("Num")},
    {"Oz", Id("Hos")},     {"Pis", Id("Song")},  {"Pl", Id("Lam")},     {"Pr", Id("Prov")},    {"Rt", Id("Ruth")},
    {"R", Id("Rom")},      {"Sd", Id("Judg")},   {"Sf", Id("Zeph")},    {"Si", Id("Sir")},     {"Sk", Id("Acts")},
    {"Tt", Id("Titus")},   {"Tob", Id("Tob")},   {"Za", Id("Zech")},    {"Zd", Id("Heb")},     {"Zj", Id("Rev")},
    {"Z", Id("Ps")},       {"1J", Id("1John")},  {"1K", Id("1Cor")},    {"1Kr", Id("1Kgs")},   {"1Mak", Id("1Macc")},
    {"1Pa", Id("1Chr")},   {"1Pt", Id("1Pet")},  {"1S", Id("1Sam")},    {"1Te", Id("1Thess")}, {"1Tm", Id("1Tim")},
    {"2J", Id("2John")},   {"2K", Id("2Cor")},   {"2Kr", Id("2Kgs")},   {"2Mak", Id("2Macc")}, {"2Pa", Id("2Chr")},
    {"2Pt", Id("2Pet")},   {"2S", Id("2Sam")},   {"2Te", Id("2Thess")}, {"2Tm", Id("2Tim")},   {"3Jan", Id("3John")},
};
// 72 of the 73 books have an abbreviation, Jude being the one without, and Daniel, Esther and
// Judith have two each: 72 + 3 = 75.
static_assert(std::size(kTable) == 75);

}  // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it
// and the views in it. Books()[id] is the book of an id that the lookups below return.
std::span<const BibleBook> Books() { return kBooks; }

// The order is not longest first: "J" stands before "Jb" and "Jl". Code that looks for an
// abbreviation at the start of a text must therefore compare further than the first hit.
std::span<const TableAbbreviation> TableAbbreviations() { return kTable; }

// The run-time counterpart of Id, for codes that come from outside: an unknown one gives nullopt.
// The code must match whole and in its case, so "gen" and "Ge" find nothing, nor does an empty
// text, since every row has a code.
std::optional<BookId> BookByOsis(std::string_view osis)
{
    for (std::size_t i = 0; i < std::size(kBooks); ++i) {
        if (kBooks[i].osis == osis) return static_cast<BookId>(i);
    }
    return std::nullopt;
}

// Compares whole texts, so the order of the table plays no part here. "Da" and "Daniel" both give
// 26, while "Dan", the OSIS code, is not in the table and gives nullopt. "Jud" gives 67, the index
// of Judith, and not Jude. The text must come without diacritics, because nothing is folded here.
std::optional<BookId> BookOfTableAbbreviation(std::string_view plain)
{
    for (const auto& entry : kTable) {
        if (entry.plain == plain) return entry.book;
    }
    return std::nullopt;
}

}  // namespace citation
