// The link writer: copies the input up to an anchor, then writes the anchor around the input's
// own bytes that it links, so the output is the input with tags inserted and nothing else.
#pragma once

#include <string>
#include <string_view>

#include "citation/core/address_template.hpp"
#include "citation/core/odkaz.hpp"
#include "citation/core/sink.hpp"

namespace citation {

// Told when an anchor would begin before the copy position; the driver shows it to the user.
class DiagnosticReporter {
public:
    virtual ~DiagnosticReporter() = default;
    virtual void Report(const Odkaz& s, Pozice od0, Pozice do0) = 0;
};

struct BibleBook;
// The book in force, or nullptr when its form names none of the books.
const BibleBook* BookInForce(const Odkaz& s);
// The OSIS code of the book in force ("Gen", "1Cor").
std::string_view BookOsis(const Odkaz& s);

// "http://", the host, "/~mirtok/BIBLE/".
std::string BaseAddress(std::string_view host);
// The host name the program was built with.
std::string_view BuiltInHost();

// The link writer's scratch space, kept from anchor to anchor: room for an anchor too long for
// the stack; with a template, the book's page name, OSIS and USFM codes for the book it was made for,
// and the opening with the whole address.
struct AnchorScratch {
    std::string text;
    std::string templated;
    std::string templateBook;
    std::string_view templatePage;
    PageEncoding templateEncoding = PageEncoding::Windows1250;
    std::string page;
    std::string_view osis;
    std::string_view usfm;

    char* Room(std::size_t bytes)
    {
        if (text.size() < bytes) text.resize(bytes);
        return text.data();
    }
};

// One anchor as it is written: where its visible text stands in the input (0-based), the book
// in force as the page wrote it, the chapter and verse of the address (0 for none), the address.
struct AnchorRecord {
    std::size_t offset;
    std::size_t length;
    std::string_view book;
    int chapter;
    int verse;
    std::string_view href;
    std::string_view osis;  // the book's OSIS code
};

// Told of every anchor the link writer writes; the library's list of citations.
class AnchorListener {
public:
    virtual ~AnchorListener() = default;
    virtual void Anchor(const AnchorRecord& anchor) = 0;
};

struct LinkOutput {
    Sink& g;
    DiagnosticReporter* diagnostics = nullptr;
    std::string base = BaseAddress(BuiltInHost());
    AnchorScratch anchor;
    AnchorListener* listener = nullptr;
    // When set, every address comes from it instead of the base and the page's name.
    const AddressTemplate* address = nullptr;
    std::size_t anchors = 0;  // how many were written
};

enum AnchorKind : std::uint8_t { kBookAnchor = 1, kVerseAnchor = 2 };

// Copies from od to do0, then writes an anchor of the given kind whose visible text is the input
// from do0 + 1 to konec; od moves past konec. Returns do0 + 1, or -1 after the diagnostic.
Pozice Zapis2(Odkaz& s, LinkOutput& out, Pozice do0, AnchorKind odkaz, Pozice konec);
// Write the book anchor or the verse anchor over the input from do0 + 1 to konec; both return
// the length of the visible text.
std::size_t ZapisOdkaz(const Odkaz& s, LinkOutput& out, Pozice do0, Pozice konec);
std::size_t ZapisOdkaz2(const Odkaz& s, LinkOutput& out, Pozice do0, Pozice konec);

// The bytes of the diagnostic's dump: positions do0 - 40 to od0 + 5, cut to the buffer.
std::string_view DiagnosticDump(const Odkaz& s, Pozice od0, Pozice do0);

}  // namespace citation
