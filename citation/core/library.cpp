// The library's calls: the conversion with the caller's options, the list of the anchors it
// inserts, taken from the link writer as it writes them, and the unlinker.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "citation/core/book_lookup.hpp"
#include "citation/core/conversion.hpp"
#include "citation/core/page_encoding.hpp"
#include "citation/core/unlink.hpp"
#include "odkaz/odkaz.hpp"

namespace odkaz {

namespace {

// What a conversion needs beyond its options: the template and the book forms.
struct Held {
    std::optional<citation::AddressTemplate> address;
    std::shared_ptr<const citation::BookForms> forms;
};

// The options as the core takes them; the template and the forms live in held.
citation::ConversionOptions ConversionOf(const Options& options, Held& held)
{
    citation::ConversionOptions c;
    c.cesta = options.absolute;
    c.host = options.host;
    if (!options.url.empty()) c.address = &held.address.emplace(options.url);
    held.forms = citation::BookFormsFor(options.books, options.book_forms, c.address && !c.address->UsesPage());
    c.forms = held.forms.get();
    return c;
}

std::span<const std::uint8_t> Bytes(std::string_view page)
{
    return {reinterpret_cast<const std::uint8_t*>(page.data()), page.size()};
}

// The charset the page is read in; one the conversion cannot read throws.
citation::Charset CharsetOf(std::string_view page)
{
    const citation::PageCharset found = citation::DetectPageCharset(Bytes(page));
    if (!found.Readable()) throw charset_error(citation::CharsetError(found.unreadable).what());
    return found.charset;
}

// The unlinker's options: the table's addresses, with forms of their own where the template's
// link books the site has no page for, and the template's.
citation::UnlinkOptions UnlinkOf(const Options& options, Held& table, Held& templated)
{
    citation::UnlinkOptions u;
    u.table.host = options.host;
    table.forms = citation::BookFormsFor(options.books, options.book_forms, false);
    u.table.forms = table.forms.get();
    if (!options.url.empty()) u.templated = ConversionOf(options, templated);
    return u;
}

}  // namespace

std::string convert(std::string_view page, const Options& options)
{
    Held held;
    citation::ConversionOptions c = ConversionOf(options, held);
    c.charset = CharsetOf(page);
    return citation::ConvertToString(page, c);
}

std::vector<Citation> find_citations(std::string_view page, const Options& options)
{
    Held held;
    citation::ConversionOptions c = ConversionOf(options, held);
    c.charset = CharsetOf(page);
    std::vector<Citation> citations;
    citation::ListAnchors(Bytes(page), c, [&citations](const citation::AnchorRecord& a) {
        citations.push_back(
            {a.offset, a.length, std::string(a.book), a.chapter, a.verse, std::string(a.href), std::string(a.osis)});
    });
    return citations;
}

std::string unlink(std::string_view page, const Options& options)
{
    Held table, templated;
    return citation::UnlinkToString(page, UnlinkOf(options, table, templated));
}

}  // namespace odkaz
