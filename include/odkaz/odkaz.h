/* odkaz for C and for other languages through their foreign function interface: the calls of
 * <odkaz/odkaz.hpp> with plain types. A call returns ODKAZ_OK or an error code and, when the
 * caller asks for it, a message; no C++ exception leaves the library. What a call hands back is
 * allocated by the library and given back with odkaz_free.
 *
 *     #include <odkaz/odkaz.h>
 *     char* linked = NULL;
 *     size_t linked_length = 0;
 *     char* message = NULL;
 *     struct odkaz_options options;
 *     odkaz_options_init(&options);
 *     options.absolute = 1;
 *     if (odkaz_convert(page, page_length, &options, &linked, &linked_length, &message) != ODKAZ_OK) {
 *         fprintf(stderr, "odkaz: %s\n", message);
 *         odkaz_free(message);
 *         return 1;
 *     }
 *     fwrite(linked, 1, linked_length, stdout);
 *     odkaz_free(linked);
 *
 *     struct odkaz_citation* citations = NULL;
 *     size_t count = 0;
 *     if (odkaz_find_citations(page, page_length, NULL, &citations, &count, NULL) == ODKAZ_OK) {
 *         for (size_t i = 0; i < count; ++i)
 *             printf("%zu %s %s\n", citations[i].offset, citations[i].osis, citations[i].href);
 *         odkaz_free(citations);
 *     }
 */
#ifndef ODKAZ_ODKAZ_H
#define ODKAZ_ODKAZ_H

#include <stddef.h>

#include "odkaz/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What a call returns. */
enum odkaz_status {
    ODKAZ_OK = 0,
    /* An option the conversion cannot use: a bad address template, an unknown family of book
     * forms, a bad line of book_forms. The message says which. */
    ODKAZ_BAD_OPTIONS = 1,
    /* A pointer the call needs is NULL (a page of length 0 may be NULL). */
    ODKAZ_BAD_ARGUMENT = 2,
    /* There was not memory enough; the message may then be NULL. */
    ODKAZ_NO_MEMORY = 3,
    /* Anything else that went wrong inside the library. */
    ODKAZ_FAILED = 4
};

/* The options of odkaz::Options; odkaz_options_init sets the defaults. A NULL string is the
 * default: the build's host, no template, the table's books, no forms of one's own. */
struct odkaz_options {
    /* Not 0: absolute addresses ("http://HOST/~mirtok/BIBLE/GN.HTM#1:2"). */
    int absolute;
    /* The host of absolute addresses. */
    const char* host;
    /* The address of every link from a template: "https://example.cz/{osis}[/{chapter}]". */
    const char* url;
    /* The families of book forms, comma-separated: "table", "ecumenical", "catholic", "names",
     * "kralice", "short" (only when named), "all" (every family but "short"). */
    const char* books;
    /* The text of a books file: one "FORM<TAB>OSIS" a line ("1 Jn\t1John"). */
    const char* book_forms;
};

/* One anchor the conversion inserts, as odkaz::Citation; the strings end with a NUL. */
struct odkaz_citation {
    /* Where the anchor's visible text begins in the page (0-based), and its length in bytes. */
    size_t offset;
    size_t length;
    /* The book's abbreviation as the page wrote it, in the page's encoding. */
    const char* book;
    /* The address's chapter and verse; 0 where the address has none. */
    int chapter;
    int verse;
    /* The anchor's address, "GN.HTM#1:2", and the book's OSIS code, "Gen". */
    const char* href;
    const char* osis;
};

/* The defaults: relative addresses, every string NULL. */
ODKAZ_EXPORT void odkaz_options_init(struct odkaz_options* options);

/* Converts the page of page_length bytes with the options (NULL: the defaults). On ODKAZ_OK
 * *output holds the converted page, *output_length bytes and a NUL after them, and *message is
 * NULL; on an error *output is NULL and *message, where message is not NULL, says why. */
ODKAZ_EXPORT int odkaz_convert(const char* page, size_t page_length, const struct odkaz_options* options, char** output,
                               size_t* output_length, char** message);

/* The anchors odkaz_convert would insert, in the order of the page: *count of them in one block
 * at *citations (NULL when there is none), given back with one odkaz_free. Errors as for
 * odkaz_convert. */
ODKAZ_EXPORT int odkaz_find_citations(const char* page, size_t page_length, const struct odkaz_options* options,
                                      struct odkaz_citation** citations, size_t* count, char** message);

/* Gives back what a call of the library handed out: an output, a list of citations, a message.
 * NULL is allowed. */
ODKAZ_EXPORT void odkaz_free(void* memory);

/* The library's version, "1.1.0". */
ODKAZ_EXPORT const char* odkaz_version(void);

#ifdef __cplusplus
}
#endif

#endif
