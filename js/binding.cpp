// The library's two calls for JavaScript (embind): the page as bytes in, bytes out. index.js
// checks the options and turns strings into bytes and back; an error of the library comes back
// as a JS Error with its message.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <string>
#include <vector>

#include "odkaz/odkaz.hpp"

namespace {

using emscripten::val;

// The options index.js has checked: each field of the right type or undefined.
odkaz::Options OptionsFrom(const val& given)
{
    odkaz::Options o;
    if (const val v = given["absolute"]; !v.isUndefined()) o.absolute = v.as<bool>();
    if (const val v = given["host"]; !v.isUndefined()) o.host = v.as<std::string>();
    if (const val v = given["url"]; !v.isUndefined()) o.url = v.as<std::string>();
    if (const val v = given["books"]; !v.isUndefined()) o.books = v.as<std::string>();
    if (const val v = given["bookForms"]; !v.isUndefined()) o.book_forms = v.as<std::string>();
    return o;
}

// A copy of the bytes that JavaScript owns.
val BytesOf(const std::string& bytes)
{
    return val::global("Uint8Array")
        .new_(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
}

[[noreturn]] void ThrowJsError(const std::exception& e) { val::global("Error").new_(std::string(e.what())).throw_(); }

val Convert(const std::string& page, const val& options)
{
    std::string converted;
    try {
        converted = odkaz::convert(page, OptionsFrom(options));
    } catch (const std::exception& e) {
        ThrowJsError(e);
    }
    return BytesOf(converted);
}

val FindCitations(const std::string& page, const val& options)
{
    std::vector<odkaz::Citation> citations;
    try {
        citations = odkaz::find_citations(page, OptionsFrom(options));
    } catch (const std::exception& e) {
        ThrowJsError(e);
    }
    val list = val::array();
    for (const odkaz::Citation& c : citations) {
        val item = val::object();
        item.set("offset", static_cast<double>(c.offset));
        item.set("length", static_cast<double>(c.length));
        item.set("book", BytesOf(c.book));
        item.set("chapter", c.chapter);
        item.set("verse", c.verse);
        item.set("href", c.href);
        item.set("osis", c.osis);
        list.call<void>("push", item);
    }
    return list;
}

val Defaults()
{
    const odkaz::Options o;
    val d = val::object();
    d.set("host", o.host);
    d.set("books", o.books);
    d.set("version", std::string(odkaz::kVersion));
    return d;
}

}  // namespace

EMSCRIPTEN_BINDINGS(odkaz)
{
    emscripten::function("convertBytes", &Convert);
    emscripten::function("findCitationsInBytes", &FindCitations);
    emscripten::function("defaults", &Defaults);
}
