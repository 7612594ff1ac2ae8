// The lexicon of the Czech citation: every lexical fact the rules read, once, as data. The book
// forms of each family are data of their own (book_forms.cpp, bible_books.cpp); everything else a
// citation is made of stands here: the bytes of whitespace and of the non-breaking space, the
// separators, the numerals of the numbered books, the verse suffixes, the apparatus marks and the
// table's forms that are everyday words. The fast tables of the scanner, the skip and the rules
// (the byte classes, the bytes that may begin a separator, the first bytes of a numeral) are
// derived from these lists at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace citation {

// Which of the two encodings a form is written in; Both for the ASCII ones.
enum class Written : std::uint8_t { Both, Windows1250, Utf8 };

// Whitespace: HTML's five bytes, and the non-breaking space in the page's encoding ("\xA0" in
// Windows-1250, C2 A0 in UTF-8) or as an entity (in any case).
inline constexpr std::string_view kWhitespaceBytes = " \t\n\f\r";
inline constexpr std::uint8_t kNbsp1250Byte = 0xA0;
inline constexpr std::uint8_t kUtf8NbspLead = 0xC2;
inline constexpr std::string_view kNbspEntities[] = {"&nbsp;", "&#160;", "&#xa0;"};
// The other bytes that always end an item, and those whose part depends on their neighbours:
// "<" (markup or a lone "<") and "&" (a non-breaking-space entity or an item byte).
inline constexpr std::string_view kOtherDelimiterBytes = "();>[]*^~#";
inline constexpr std::uint8_t kLessThan = '<';
inline constexpr std::uint8_t kAmpersandByte = '&';
// The apparatus marks an edition puts before a verse ("Mi 5,[+1]", "Ex 25,30; [+]29,33").
inline constexpr std::string_view kMarkBytes = "+%";

// The bytes of a list as a table, for a test that every item asks: one lookup, no branch a byte.
constexpr std::array<bool, 256> ByteTableOf(std::string_view bytes)
{
    std::array<bool, 256> t{};
    for (char c : bytes) t[static_cast<std::uint8_t>(c)] = true;
    return t;
}

inline constexpr std::array<bool, 256> kMarkByteTable = ByteTableOf(kMarkBytes);
constexpr bool IsMark(std::uint8_t c) { return kMarkByteTable[c]; }

constexpr std::array<bool, 256> MakeWhitespaceTable()
{
    std::array<bool, 256> t{};
    for (char c : kWhitespaceBytes) t[static_cast<std::uint8_t>(c)] = true;
    return t;
}
inline constexpr std::array<bool, 256> kHtmlWhitespace = MakeWhitespaceTable();
constexpr bool IsHtmlWhitespace(std::uint8_t c) { return kHtmlWhitespace[c]; }

// The separators inside a citation's numbers: "," before a verse (after a chapter), ":" the same
// between digits, "." between verses and "+" the same between digits, a dash in a range.
enum class Separator : std::uint8_t { None, Comma, Colon, Period, Dash };
struct SeparatorForm {
    std::string_view bytes;
    Separator kind;
    Written written;
    bool betweenDigits = false;  // only with digits before it in its piece and a digit after it
    bool verseAfter = false;  // only before a verse: digits, a verse suffix or none, and the piece's end
};
inline constexpr SeparatorForm kSeparators[] = {
    {",", Separator::Comma, Written::Both},
    {":", Separator::Colon, Written::Both, true},
    {".", Separator::Period, Written::Both},
    {"+", Separator::Period, Written::Both, true, true},  // "Žl 68,2+4", not "8:1+1Kr"
    {"-", Separator::Dash, Written::Both},
    {"\x96", Separator::Dash, Written::Windows1250},  // en dash
    {"\x97", Separator::Dash, Written::Windows1250},  // em dash
    {"\xE2\x80\x93", Separator::Dash, Written::Utf8},  // en dash
    {"\xE2\x80\x94", Separator::Dash, Written::Utf8},  // em dash
};

// The bytes that may begin a separator in either encoding; anything else is verse or chapter text.
constexpr std::array<bool, 256> MakeSeparatorStarts()
{
    std::array<bool, 256> t{};
    for (const SeparatorForm& f : kSeparators) t[static_cast<std::uint8_t>(f.bytes[0])] = true;
    return t;
}
inline constexpr std::array<bool, 256> kMaySeparate = MakeSeparatorStarts();
// The same bytes as a list, for a compare of many bytes at once.
constexpr std::size_t CountSeparatorStarts()
{
    std::size_t n = 0;
    for (bool b : kMaySeparate) n += b;
    return n;
}
constexpr std::array<std::uint8_t, CountSeparatorStarts()> MakeSeparatorStartList()
{
    std::array<std::uint8_t, CountSeparatorStarts()> list{};
    std::size_t n = 0;
    for (unsigned c = 0; c < 256; ++c)
        if (kMaySeparate[c]) list[n++] = static_cast<std::uint8_t>(c);
    return list;
}
inline constexpr auto kSeparatorStarts = MakeSeparatorStartList();

// The numerals of the numbered books ("1 Kor", "2. Pt", "II. Sam"): the digits 1 to 5, with or
// without a period, and the Roman numerals, which need their period ("I" is a word too).
inline constexpr int kHighestBookNumber = 5;
inline constexpr std::string_view kRomanNumerals[kHighestBookNumber] = {"I", "II", "III", "IV", "V"};
// Whether a numeral may begin with c, and end with c before its period.
constexpr std::array<bool, 256> MakeNumeralEnds(bool first)
{
    std::array<bool, 256> t{};
    for (int d = 0; d < kHighestBookNumber; ++d) t['1' + d] = true;
    for (std::string_view r : kRomanNumerals) t[static_cast<std::uint8_t>(first ? r.front() : r.back())] = true;
    return t;
}
inline constexpr std::array<bool, 256> kNumeralFirsts = MakeNumeralEnds(true);
inline constexpr std::array<bool, 256> kNumeralLasts = MakeNumeralEnds(false);
constexpr bool MayBeginNumeral(std::uint8_t c) { return kNumeralFirsts[c]; }
constexpr bool MayEndNumeral(std::uint8_t c) { return kNumeralLasts[c]; }
// The longest numeral as an item of its own, its period included ("III.").
constexpr std::size_t LongestNumeral()
{
    std::size_t n = 2;
    for (std::string_view r : kRomanNumerals) n = r.size() + 1 > n ? r.size() + 1 : n;
    return n;
}
inline constexpr std::size_t kLongestNumeral = LongestNumeral();

// The Roman numerals that may go without their period too ("II Kor"): not "I" and "V", which are
// words ("I" and, "V" in).
inline constexpr std::string_view kRomanNumeralsAlone[] = {"II", "III", "IV"};
// The numerals written as words, in base letters, with their case endings ("Druhá Korintským",
// "Druhý list Petrův", "První kniha Mojžíšova").
struct NumeralWord {
    std::string_view plain;
    int value;
};
inline constexpr NumeralWord kNumeralWords[] = {
    {"Prvni", 1},  {"Druha", 2},  {"Druhy", 2}, {"Druhe", 2}, {"Treti", 3}, {"Ctvrta", 4},
    {"Ctvrty", 4}, {"Ctvrte", 4}, {"Pata", 5},  {"Paty", 5},  {"Pate", 5},
};
constexpr int NumeralWordValue(std::string_view plain)
{
    for (const NumeralWord& w : kNumeralWords)
        if (plain == w.plain) return w.value;
    return 0;
}
// The first bytes a numeral word may begin with in either encoding ("Č" is C4 8C in UTF-8, C8 in
// Windows-1250), and the last bytes it may end with ("í", "á", "ý", "é": AD, A1, BD, A9 in UTF-8,
// ED, E1, FD, E9 in Windows-1250).
inline constexpr std::array<bool, 256> kNumeralWordFirsts = ByteTableOf("PDTC\xC4\xC8");
inline constexpr std::array<bool, 256> kNumeralWordLasts = ByteTableOf("iaye\xAD\xA1\xBD\xA9\xED\xE1\xFD\xE9");
constexpr bool MayBeginNumeralWord(std::uint8_t c) { return kNumeralWordFirsts[c]; }
constexpr bool MayEndNumeralWord(std::uint8_t c) { return kNumeralWordLasts[c]; }
inline constexpr std::size_t kLongestNumeralWordBytes = 8;  // "Čtvrtá" in UTF-8

// The number of a numbered book's numeral as an item: "1" to "5" with or without a period, or
// "I." to "V." ("II" to "IV" also without it); else 0.
constexpr int NumeralValue(std::string_view item)
{
    if (item.empty() || item.size() > kLongestNumeral) return 0;
    const bool digit = item[0] >= '1' && item[0] < '1' + kHighestBookNumber;
    if (item.size() == 1) return digit ? item[0] - '0' : 0;
    if (item.back() != '.') {
        for (std::string_view r : kRomanNumeralsAlone)
            if (item == r) return r == "II" ? 2 : r == "III" ? 3 : 4;
        return 0;
    }
    if (item.size() == 2 && digit) return item[0] - '0';
    for (std::size_t n = 0; n < std::size(kRomanNumerals); ++n)
        if (item.substr(0, item.size() - 1) == kRomanNumerals[n]) return static_cast<int>(n + 1);
    return 0;
}

// A verse's suffix names parts of it or the verses after it: one to three of the letters a to f
// in their order ("b", "ab", "cde"), or one of the words.
inline constexpr char kFirstVersePart = 'a';
inline constexpr char kLastVersePart = 'f';
inline constexpr std::size_t kMostVerseParts = 3;
inline constexpr std::string_view kVerseSuffixWords[] = {"ff", "n", "nn", "v"};
constexpr bool IsVerseSuffix(std::string_view suffix)
{
    for (std::string_view known : kVerseSuffixWords)
        if (suffix == known) return true;
    if (suffix.empty() || suffix.size() > kMostVerseParts) return false;
    for (std::size_t k = 0; k < suffix.size(); ++k)
        if (suffix[k] < kFirstVersePart || suffix[k] > kLastVersePart || (k > 0 && suffix[k] != suffix[k - 1] + 1)) return false;
    return true;
}

// The letters after a psalm's other number ("Ž 114 (113A)").
inline constexpr std::string_view kPsalmPartLetters[] = {"A", "B"};

// The words that join verses of the chapter in force: "J 1,29 a 36".
inline constexpr std::string_view kVerseJoiningWords[] = {"a"};
constexpr bool IsVerseJoiningWord(std::string_view item)
{
    for (std::string_view w : kVerseJoiningWords)
        if (item == w) return true;
    return false;
}

// The table's forms that, written so, are everyday words too ("na", "za", "z"): after them a
// number before a lower-case word, or a date, is no citation ("Na 2 dny", "Za 2. 3. 2020").
inline constexpr std::string_view kTableEverydayWords[] = {"Na", "Za", "Z"};
constexpr bool IsTableEverydayWord(std::string_view form)
{
    for (std::string_view w : kTableEverydayWords)
        if (form == w) return true;
    return false;
}

// A lower-case letter is one whose base letter is a to z (base_letters: the code tables' letters
// with diacritics become their base letters).
inline constexpr char kFirstLowerCase = 'a';
inline constexpr char kLastLowerCase = 'z';

static_assert(NumeralValue("III.") == 3 && NumeralValue("5") == 5 && NumeralValue("I") == 0 && NumeralValue("6") == 0 &&
              NumeralValue("IV") == 4 && NumeralValue("V") == 0);
static_assert(IsVerseSuffix("abc") && IsVerseSuffix("nn") && !IsVerseSuffix("ac") && !IsVerseSuffix("abcd"));
static_assert(kSeparatorStarts.size() == 8, "the separators begin with , : . + - and the dashes' first bytes");

}  // namespace citation
