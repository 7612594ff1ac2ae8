// An address of the user's choice for every link: literal text with the placeholders {page},
// {osis}, {usfm}, {chapter} and {verse}; a part in square brackets is left out when a placeholder standing
// directly in it has no value ("https://example.cz/{osis}[/{chapter}][#v{verse}]"). Parsed once,
// filled in for every anchor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace citation {

// What one anchor's address is made of; an empty text or 0 is no value.
struct AddressValues {
    std::string_view page;  // the site's page name, "GN"
    std::string_view osis;  // "Gen"
    std::string_view usfm;  // "GEN"
    int chapter = 0;
    int verse = 0;
};

// True when every byte of text may stand in an HREF attribute as it is: printable ASCII without a
// quote, '<', '>' or a space.
bool IsAddressText(std::string_view text);

class AddressTemplate {
public:
    // Throws std::invalid_argument saying what is wrong: an unknown placeholder, an unbalanced
    // bracket or brace, an empty template, or a character that cannot stand in an HREF attribute
    // as it is (a quote, '<', '>', whitespace, a control character, a byte outside ASCII).
    explicit AddressTemplate(std::string_view text);

    void Append(std::string& to, const AddressValues& values) const;
    const std::string& text() const { return text_; }
    // Whether {page} stands in it: a book without a page on the site can be linked only when not.
    bool UsesPage() const;
    // Whether address may be one that Append writes: the literal text as it is, a part in brackets
    // there or left out, {page} and {osis} a run of ASCII letters and digits, {chapter} and
    // {verse} a number. (Whether the values belong together is not asked.)
    bool Matches(std::string_view address) const;

private:
    enum class Kind : std::uint8_t { Literal, Page, Osis, Usfm, Chapter, Verse, Open, Close };
    struct Part {
        Kind kind;
        std::uint32_t begin = 0;  // Literal: where its text stands; Open: the index of its Close
        std::uint32_t length = 0;
    };
    void AppendRange(std::string& to, const AddressValues& values, std::size_t from, std::size_t to_part) const;
    // Whether the bracket that opens at part may be left out: a placeholder stands directly in it.
    bool MayBeLeftOut(std::size_t open) const;
    // Whether the parts from part on match address from at on; failed notes the (part, at) that
    // did not, so that every pair is tried once.
    bool MatchesFrom(std::string_view address, std::size_t part, std::size_t at, std::vector<bool>& failed) const;

    std::string text_;
    std::vector<Part> parts_;
};

}  // namespace citation
