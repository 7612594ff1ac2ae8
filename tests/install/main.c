/* A C program that uses odkaz through its C calls: converts a page with odkaz_convert and lists
 * its anchors with odkaz_find_citations, as main.cpp does with the C++ calls.
 *
 *     odkaz_c_check PAGE OUTPUT [absolute]
 *
 * writes the converted page to OUTPUT and one line per anchor to standard output: offset,
 * length, book, chapter, verse and address, separated by tabs. */
#include <odkaz/odkaz.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The whole file in memory from malloc; NULL when it cannot be read. */
static char* read_file(const char* name, size_t* length)
{
    FILE* in = fopen(name, "rb");
    char* bytes = NULL;
    size_t size = 0;
    size_t room = 0;
    if (!in) return NULL;
    for (;;) {
        if (size == room) {
            char* grown = realloc(bytes, room = room * 2 + 65536);
            if (!grown) break;
            bytes = grown;
        }
        size_t got = fread(bytes + size, 1, room - size, in);
        size += got;
        if (got == 0) {
            if (ferror(in)) break;
            fclose(in);
            *length = size;
            return bytes;
        }
    }
    free(bytes);
    fclose(in);
    return NULL;
}

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && strcmp(argv[3], "absolute") != 0)) {
        fprintf(stderr, "usage: odkaz_c_check PAGE OUTPUT [absolute]\n");
        return 2;
    }
    size_t page_length = 0;
    char* page = read_file(argv[1], &page_length);
    if (!page) {
        fprintf(stderr, "odkaz_c_check: cannot read %s\n", argv[1]);
        return 1;
    }
    struct odkaz_options options;
    odkaz_options_init(&options);
    options.absolute = argc == 4;

    char* linked = NULL;
    size_t linked_length = 0;
    char* message = NULL;
    if (odkaz_convert(page, page_length, &options, &linked, &linked_length, &message) != ODKAZ_OK) {
        fprintf(stderr, "odkaz_c_check: %s\n", message ? message : "no memory");
        return 1;
    }
    FILE* out = fopen(argv[2], "wb");
    if (!out || fwrite(linked, 1, linked_length, out) != linked_length || fclose(out) != 0) {
        fprintf(stderr, "odkaz_c_check: cannot write %s\n", argv[2]);
        return 1;
    }
    odkaz_free(linked);

    struct odkaz_citation* citations = NULL;
    size_t count = 0;
    if (odkaz_find_citations(page, page_length, &options, &citations, &count, &message) != ODKAZ_OK) {
        fprintf(stderr, "odkaz_c_check: %s\n", message ? message : "no memory");
        return 1;
    }
    for (size_t i = 0; i < count; ++i) {
        const struct odkaz_citation* c = &citations[i];
        printf("%zu\t%zu\t%s\t%d\t%d\t%s\n", c->offset, c->length, c->book, c->chapter, c->verse, c->href);
    }
    odkaz_free(citations);
    free(page);
    return 0;
}
