// A program that uses odkaz as a library: converts a page with odkaz::convert and lists its
// anchors with odkaz::find_citations.
//
//     odkaz_install_check PAGE OUTPUT [absolute]
//
// writes the converted page to OUTPUT and one line per anchor to standard output: offset, length,
// book, chapter, verse and address, separated by tabs.
#include <odkaz/odkaz.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "absolute")) {
        std::cerr << "usage: odkaz_install_check PAGE OUTPUT [absolute]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "odkaz_install_check: cannot read " << argv[1] << '\n';
        return 1;
    }
    const std::string page{std::istreambuf_iterator<char>(in), {}};

    odkaz::Options options;
    options.absolute = argc == 4;
    std::ofstream out(argv[2], std::ios::binary);
    out << odkaz::convert(page, options);
    if (!out.flush()) {
        std::cerr << "odkaz_install_check: cannot write " << argv[2] << '\n';
        return 1;
    }
    for (const odkaz::Citation& c : odkaz::find_citations(page, options))
        std::cout << c.offset << '\t' << c.length << '\t' << c.book << '\t' << c.chapter << '\t' << c.verse << '\t' << c.href
                  << '\n';
    // The library's own error reaches the program as its type, from the shared library too.
    try {
        odkaz::convert(std::string("\xFF\xFE<\0p\0>\0", 8));
        std::cerr << "odkaz_install_check: a UTF-16 page was converted\n";
        return 1;
    } catch (const odkaz::charset_error&) {
    }
    return 0;
}
