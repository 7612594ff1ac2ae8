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

private:
    enum class Kind : std::uint8_t { Literal, Page, Osis, Usfm, Chapter, Verse, Open, Close };
    struct Part {
        Kind kind;
        std::uint32_t begin = 0;  // Literal: where its text stands; Open: the index of its Close
        std::uint32_t length = 0;
    };
    void AppendRange(std::string& to, const AddressValues& values, std::size_t from, std::size_t to_part) const;

    std::string text_;
    std::vector<Part> parts_;
};

}  // namespace citation
