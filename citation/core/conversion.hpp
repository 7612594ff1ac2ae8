// The conversion: a function of the input bytes, the absolute-address answer and the site's host
// name (or an address template), written through a sink. The item loop hands every item to the parser; the tail copies
// what follows the last anchor.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "citation/core/link_writer.hpp"
#include "citation/core/odkaz.hpp"
#include "citation/core/parser.hpp"

namespace citation {

// Runs the item loop and the tail over the input already loaded into s; the watch set by
// WatchProgress may stop it early.
void Preved(Odkaz& s, LinkOutput& out, TokenTests tests = TokenTests::Fast);
// The tail: what follows the last anchor, copied from the copy position on.
void WriteTail(Odkaz& s, LinkOutput& out);
// Preved, or for a large page and more than one thread ConvertInChunks: the same output.
void ConvertLoaded(Odkaz& s, LinkOutput& out, unsigned threads, TokenTests tests = TokenTests::Fast);

struct ConversionOptions {
    bool cesta = false;
    std::string_view host = BuiltInHost();
    TokenTests tests = TokenTests::Fast;
    DiagnosticReporter* diagnostics = nullptr;
    AnchorListener* listener = nullptr;
    const AddressTemplate* address = nullptr;  // the addresses from a template, cesta and host aside
    ProgressWatch* watch = nullptr;
    // The book forms beyond the house table (BookFormsFor); nullptr for the table alone.
    const BookForms* forms = nullptr;
    // The threads a large page may be converted on (ConvertLoaded).
    unsigned threads = 1;
    // The page's charset when the caller found it (DetectPageCharset); else it is found here.
    std::optional<Charset> charset;
};

// Converts input into sink with a fresh linker state of its own; returns how many anchors it
// wrote. A page in a charset the conversion cannot read throws CharsetError, nothing written.
std::size_t Convert(std::span<const std::uint8_t> input, Sink& sink, const ConversionOptions& options = {});
// The same over input that the conversion may rewrite: an ISO-8859-2 page is read in place, not
// from a copy, and its bytes stay mapped (LoadInputInPlace).
std::size_t ConvertInPlace(std::span<std::uint8_t> input, Sink& sink, const ConversionOptions& options = {});
std::string ConvertToString(std::string_view input, const ConversionOptions& options = {});

// The anchors the conversion of input would write, each handed to onAnchor(const AnchorRecord&)
// in order, nothing written; returns how many. The listener in options is not told.
template <class OnAnchor>
std::size_t ListAnchors(std::span<const std::uint8_t> input, ConversionOptions options, OnAnchor&& onAnchor)
{
    class Listener final : public AnchorListener {
    public:
        explicit Listener(OnAnchor& on) : on_(on) {}
        void Anchor(const AnchorRecord& anchor) override { on_(anchor); }

    private:
        OnAnchor& on_;
    } listener(onAnchor);
    DiscardSink sink;
    options.listener = &listener;
    return Convert(input, sink, options);
}

}  // namespace citation
