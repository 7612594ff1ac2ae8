/*
 * Turns an address pattern into a flat list of parts once, then walks that list either to write an
 * address or to test whether one could have been written. The constructor refuses bad text by
 * throwing, so the walks rely on closed braces and balanced brackets. An Open part holds the index
 * of its Close, and the writer and the matcher both jump along that link to skip a bracket.
 * Literal parts hold offsets into text_, not copies. After construction nothing changes the parts;
 * the matcher's notes live in a vector made for each call.
 */
#include "citation/core/address_template.hpp"

#include <charconv>
#include <stdexcept>

namespace citation {

namespace {

bool MayStandInAttribute(unsigned char c) { return c > 0x20 && c < 0x7F && c != '"' && c != '<' && c != '>'; }

}  // namespace

bool IsAddressText(std::string_view text)
{
    for (const char c : text)
        if (!MayStandInAttribute(static_cast<unsigned char>(c))) return false;
    return true;
}

AddressTemplate::AddressTemplate(std::string_view text) : text_(text)
{
    if (text.empty()) throw std::invalid_argument("the template is empty");
    // Indices in parts_ of the brackets still open, innermost last, so that a ']' pairs with the
    // nearest '['.
    std::vector<std::size_t> open;
    std::size_t literal = 0;
    // Stores the literal run from literal up to at, which is not included. An empty run is
    // dropped, so "][" puts no Literal between the two brackets.
    auto endLiteral = [&](std::size_t at) {
        if (at > literal)
            parts_.push_back({Kind::Literal, static_cast<std::uint32_t>(literal), static_cast<std::uint32_t>(at - literal)});
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!MayStandInAttribute(c))
            throw std::invalid_argument("character " + std::to_string(i + 1) + " cannot stand in an address as it is");
        if (c == '{') {
            endLiteral(i);
            // The first '}' ends the name whatever stands between, so "{a{b}" is refused as the
            // unknown name "a{b".
            const std::size_t close = text.find('}', i + 1);
            if (close == std::string_view::npos) throw std::invalid_argument("a '{' without its '}'");
            const std::string_view name = text.substr(i + 1, close - i - 1);
            Kind kind;
            if (name == "page") {
                kind = Kind::Page;
            } else if (name == "osis") {
                kind = Kind::Osis;
            } else if (name == "usfm") {
                kind = Kind::Usfm;
            } else if (name == "chapter") {
                kind = Kind::Chapter;
            } else if (name == "verse") {
                kind = Kind::Verse;
            } else {
                throw std::invalid_argument("unknown placeholder {" + std::string(name) +
                                            "} (known: {page}, {osis}, {usfm}, {chapter}, {verse})");
            }
            parts_.push_back({kind});
            // The loop's own ++i then steps past the '}'.
            i = close;
            literal = close + 1;
        } else if (c == '}') {
            throw std::invalid_argument("a '}' without its '{'");
        } else if (c == '[') {
            endLiteral(i);
            open.push_back(parts_.size());
            parts_.push_back({Kind::Open});
            literal = i + 1;
        } else if (c == ']') {
            if (open.empty()) throw std::invalid_argument("a ']' without its '['");
            endLiteral(i);
            // The Close is not pushed yet, so the current size is the index it will get. For
            // "a[{page}]" the parts are Literal 0, Open 1, Page 2, Close 3, and part 1 gets begin
            // 3.
            parts_[open.back()].begin = static_cast<std::uint32_t>(parts_.size());
            open.pop_back();
            parts_.push_back({Kind::Close});
            literal = i + 1;
        }
    }
    if (!open.empty()) throw std::invalid_argument("a '[' without its ']'");
    endLiteral(text.size());
}

void AddressTemplate::Append(std::string& to, const AddressValues& values) const { AppendRange(to, values, 0, parts_.size()); }

void AddressTemplate::AppendRange(std::string& to, const AddressValues& values, std::size_t from, std::size_t end) const
{
    auto number = [&to](int n) {
        char digits[12];
        // Zero and negative numbers mean no value and write nothing. Twelve characters hold the
        // ten digits of the largest 32-bit int, and to_chars adds no terminating zero.
        if (n > 0) to.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
    };
    for (std::size_t i = from; i < end; ++i) {
        const Part& p = parts_[i];
        switch (p.kind) {
        case Kind::Literal: to.append(text_, p.begin, p.length); break;
        case Kind::Page: to += values.page; break;
        case Kind::Osis: to += values.osis; break;
        case Kind::Usfm: to += values.usfm; break;
        case Kind::Chapter: number(values.chapter); break;
        case Kind::Verse: number(values.verse); break;
        case Kind::Close: break;
        case Kind::Open: {
            // Left out when a placeholder of its own has no value; inner brackets decide for themselves.
            bool complete = true;
            for (std::size_t j = i + 1; j < p.begin && complete; ++j) {
                const Kind k = parts_[j].kind;
                // Jumps to the inner Close, so the inner bracket's placeholders do not count here.
                // k is still Open, which leaves complete true.
                if (k == Kind::Open) j = parts_[j].begin;
                complete = !(k == Kind::Page && values.page.empty()) && !(k == Kind::Osis && values.osis.empty()) &&
                    !(k == Kind::Usfm && values.usfm.empty()) && !(k == Kind::Chapter && values.chapter <= 0) &&
                    !(k == Kind::Verse && values.verse <= 0);
            }
            if (complete) AppendRange(to, values, i + 1, p.begin);
            // Lands on the Close whether or not the inside was written, and ++i goes on behind it.
            i = p.begin;
            break;
        }
        }
    }
}

bool AddressTemplate::MayBeLeftOut(std::size_t open) const
{
    // Asks only whether a placeholder exists, not its value. A bracket around plain text, as in
    // "[x]", gives false because AppendRange always writes it.
    for (std::size_t j = open + 1; j < parts_[open].begin; ++j) {
        const Kind k = parts_[j].kind;
        if (k == Kind::Open)
            j = parts_[j].begin;
        else if (k != Kind::Literal && k != Kind::Close)
            return true;
    }
    return false;
}

bool AddressTemplate::Matches(std::string_view address) const
{
    // One flag for each part and position, with one more of both for the ends: 4 parts and 10
    // bytes need 5 * 11 = 55.
    std::vector<bool> failed((parts_.size() + 1) * (address.size() + 1), false);
    return MatchesFrom(address, 0, 0, failed);
}

bool AddressTemplate::MatchesFrom(std::string_view address, std::size_t part, std::size_t at, std::vector<bool>& failed) const
{
    // Must come before parts_[part] is read, since part may be one past the last.
    if (part == parts_.size()) return at == address.size();
    const std::size_t state = part * (address.size() + 1) + at;
    if (failed[state]) return false;
    const Part& p = parts_[part];
    bool matched = false;
    switch (p.kind) {
    case Kind::Literal:
        matched = address.substr(at).starts_with(std::string_view(text_).substr(p.begin, p.length)) &&
            MatchesFrom(address, part + 1, at + p.length, failed);
        break;
    case Kind::Close: matched = MatchesFrom(address, part + 1, at, failed); break;
    case Kind::Open:
        // Tries the bracket as written first, then as left out by going on behind its Close.
        matched =
            MatchesFrom(address, part + 1, at, failed) || (MayBeLeftOut(part) && MatchesFrom(address, p.begin + 1, at, failed));
        break;
    case Kind::Page:
    case Kind::Osis:
    case Kind::Usfm:
    case Kind::Chapter:
    case Kind::Verse: {
        const bool number = p.kind == Kind::Chapter || p.kind == Kind::Verse;
        // Takes at least one character and tries the shortest run first, lengthening it while the
        // remaining parts fail to match.
        for (std::size_t end = at; end < address.size() && !matched; ++end) {
            const char c = address[end];
            const bool digit = c >= '0' && c <= '9';
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            // A number may not begin with 0, because Append writes neither 0 nor leading zeros:
            // "10" passes and "01" stops at once.
            if (number ? !digit || (end == at && c == '0') : !digit && !letter) break;
            matched = MatchesFrom(address, part + 1, end + 1, failed);
        }
        break;
    }
    }
    // Only failures need noting, since a match ends the whole search.
    if (!matched) failed[state] = true;
    return matched;
}

bool AddressTemplate::UsesPage() const
{
    for (const Part& p : parts_)
        if (p.kind == Kind::Page) return true;
    return false;
}

}  // namespace citation
