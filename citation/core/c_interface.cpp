// The library's C calls (odkaz/odkaz.h): the C++ calls with plain types, every exception turned
// into an error code and a message, and what they hand back in memory from malloc.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "odkaz/odkaz.h"
#include "odkaz/odkaz.hpp"

namespace {

// A copy of the text in memory from malloc, with a NUL after it; nullptr when there is no memory.
char* CopyOut(std::string_view text)
{
    // The byte for the NUL also means that an empty text asks for 1 byte, not 0, so nullptr can
    // only mean that memory ran out.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) return nullptr;
    // An empty view may hold a null pointer, which memcpy must not be given even for 0 bytes.
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// Hands the status back so that a caller can return it in one step. When the message cannot be
// copied, *message is nullptr and the status alone tells of the failure.
int Fail(int status, std::string_view why, char** message)
{
    if (message) *message = CopyOut(why);
    return status;
}

odkaz::Options OptionsOf(const odkaz_options* c)
{
    odkaz::Options options;
    // Without options the defaults of odkaz::Options hold; below, a NULL string likewise leaves
    // its own default in place.
    if (!c) return options;
    options.absolute = c->absolute != 0;
    if (c->host) options.host = c->host;
    if (c->url) options.url = c->url;
    if (c->books) options.books = c->books;
    if (c->book_forms) options.book_forms = c->book_forms;
    return options;
}

// Runs a call, turning what it throws into a status and a message.
template <class Call>
int Guarded(char** message, Call&& call)
{
    // Cleared first, so that after a call that succeeds the caller finds NULL and not an old
    // pointer.
    if (message) *message = nullptr;
    try {
        // No exception may pass into C code, hence the last catch. The two special types derive
        // from std::exception and so must be caught before it.
        return call();
    } catch (const std::invalid_argument& e) {
        return Fail(ODKAZ_BAD_OPTIONS, e.what(), message);
    } catch (const std::bad_alloc&) {
        return Fail(ODKAZ_NO_MEMORY, "not enough memory", message);
    } catch (const std::exception& e) {
        return Fail(ODKAZ_FAILED, e.what(), message);
    } catch (...) {
        return Fail(ODKAZ_FAILED, "unknown error", message);
    }
}

// The citations in one block from malloc: the records, then their strings.
odkaz_citation* CitationBlock(const std::vector<odkaz::Citation>& list)
{
    std::size_t text = 0;
    // The 3 is a NUL for each string: lengths of 2, 10 and 6 take 21 bytes.
    for (const odkaz::Citation& c : list) text += c.book.size() + c.href.size() + c.osis.size() + 3;
    // The records come first because malloc's memory is aligned for them, while the strings can
    // begin at any byte.
    auto* block = static_cast<odkaz_citation*>(std::malloc(list.size() * sizeof(odkaz_citation) + text));
    if (!block) throw std::bad_alloc();
    char* strings = reinterpret_cast<char*>(block + list.size());
    // Copies a string with its NUL to the next unused place and moves that place on. It checks no
    // bound: the three strings put for each citation must be those summed above.
    auto put = [&strings](const std::string& s) {
        const char* at = strings;
        std::memcpy(strings, s.c_str(), s.size() + 1);
        strings += s.size() + 1;
        return at;
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        const odkaz::Citation& c = list[i];
        block[i].offset = c.offset;
        block[i].length = c.length;
        block[i].book = put(c.book);
        block[i].chapter = c.chapter;
        block[i].verse = c.verse;
        block[i].href = put(c.href);
        block[i].osis = put(c.osis);
    }
    return block;
}

}  // namespace

extern "C" {

void odkaz_options_init(odkaz_options* options)
{
    if (options) *options = odkaz_options{0, nullptr, nullptr, nullptr, nullptr};
}

int odkaz_convert(const char* page, size_t page_length, const odkaz_options* options, char** output, size_t* output_length,
                  char** message)
{
    // Cleared before anything can fail, so after an error the caller holds NULL and 0, and
    // odkaz_free on that NULL does nothing.
    if (output) *output = nullptr;
    if (output_length) *output_length = 0;
    return Guarded(message, [&] {
        // A NULL page is accepted with length 0, as an empty page.
        if (!output || !output_length || (!page && page_length > 0))
            return Fail(ODKAZ_BAD_ARGUMENT, "odkaz_convert: a NULL pointer", message);
        const std::string linked = odkaz::convert(std::string_view(page, page_length), OptionsOf(options));
        *output = CopyOut(linked);
        // Guarded turns this into ODKAZ_NO_MEMORY; the length, set only afterwards, is then still
        // 0. It does not count the NUL.
        if (!*output) throw std::bad_alloc();
        *output_length = linked.size();
        return int{ODKAZ_OK};
    });
}

int odkaz_find_citations(const char* page, size_t page_length, const odkaz_options* options, odkaz_citation** citations,
                         size_t* count, char** message)
{
    if (citations) *citations = nullptr;
    if (count) *count = 0;
    return Guarded(message, [&] {
        if (!citations || !count || (!page && page_length > 0))
            return Fail(ODKAZ_BAD_ARGUMENT, "odkaz_find_citations: a NULL pointer", message);
        const std::vector<odkaz::Citation> list = odkaz::find_citations(std::string_view(page, page_length), OptionsOf(options));
        // With no citations the pointer stays NULL and the call still succeeds with count 0. The
        // list ends with this call, so the block holds copies of its strings.
        if (!list.empty()) *citations = CitationBlock(list);
        *count = list.size();
        return int{ODKAZ_OK};
    });
}

// Frees an output, a message or a whole citation block. The strings of a citation lie inside its
// block and must not be freed one by one.
void odkaz_free(void* memory) { std::free(memory); }

const char* odkaz_version(void) { return odkaz::kVersion.data(); }

}  // extern "C"
