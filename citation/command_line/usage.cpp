/*
 * Builds the help text from one template, line by line. Usage fills in the host on each line, and
 * where a line names the book families it also fills in those names and has the result wrapped
 * again, because their length is known only at run time. Lines without the families' placeholder
 * keep the breaks they have in the template.
 */
#include "citation/command_line/usage.hpp"

#include <algorithm>

#include "citation/core/book_forms.hpp"

namespace citation::command_line {

namespace {

// %s stands for the build's host, %families for the names of the book families, %optin for those
// "all" leaves out; a line that names them is wrapped as the help prints it (WrappedOption).
constexpr std::string_view kUsage = R"(Použití: odkaz [VSTUP [VÝSTUP]]   bez voleb (i jen se SOUBOREM) se program ptá v oknech
         odkaz [VOLBA]... SOUBOR...
         odkaz [VOLBA]... -        stránka ze standardního vstupu, výsledek na výstup
Stránka na standardní výstup: odkaz -o - SOUBOR, nebo v rouře odkaz - <vstup.htm >výstup.htm
Z biblických citací v českých stránkách HTML („Gn 1,2-5.7“, „Mt 5“, „Ž 23,1“) udělá
odkazy na stránky knih biblického webu; ostatní bajty stránky zůstanou, jak byly.
S volbami jde jeden SOUBOR bez -o, -i, -l, -n a --diff na standardní výstup; víc jich
potřebuje jednu z nich.

  -o, --output=SOUBOR     výsledek jediného vstupu do SOUBORU („-“ = standardní výstup)
  -i, --in-place          každý SOUBOR nahradí jeho převedenou kopií (bezpečný zápis)
      --backup[=PŘÍPONA]  s -i ponechá původní soubor vedle nového jako SOUBOR~ (či s PŘÍPONOU)
      --unlink            odkazy, které program píše, ze stránek zase odstraní
  -r, --recursive         SOUBOR smí být složka: všechny *.htm a *.html v ní
      --ext=SEZNAM        s -r přípony stránek, oddělené čárkou (výchozí htm,html;
                          velikost písmen nerozhoduje): --ext=htm,html,shtml,php
  -j, --jobs=N            kolik souborů se převádí souběžně (výchozí: počet procesorů)
  -a, --absolute          absolutní adresy (v oknech „Ano“); výchozí jsou relativní
      --host=HOST         hostitel absolutních adres, jen jméno (a port), bez http:// a
                          bez cesty (výchozí ODKAZ_HOST, jinak %s)
      --url=ŠABLONA       adresa každého odkazu podle šablony: {page} {osis} {usfm} {chapter}
                          {verse}; část v [ ] vypadne, když zástupce v ní nemá hodnotu
      --books=SEZNAM      zápisy knih, rodiny oddělené čárkou: %families nebo all (všechny kromě %optin); při neshodě platí dřívější (výchozí ODKAZ_BOOKS, jinak all; jen tabulka: --books=table)
      --books-file=SOUBOR vlastní zápisy knih: na řádku ZÁPIS<TAB>kód OSIS („Jn<TAB>John“)
  -l, --list[=tsv|json]   vypíše nalezené citace, jednu na řádek; stránky nezapisuje
  -n, --dry-run           nic nezapisuje; vypíše u každého souboru počet nových odkazů
      --diff              vypíše sjednocený diff toho, co by se změnilo; nic nezapisuje
  -q, --quiet             bez průběhu a bez souhrnu
  -h, --help              tato nápověda
  -V, --version           verze programu

Návratový kód: 0 vše převedeno, 1 některý soubor selhal, 2 chybné volby nebo --books-file.

Usage: odkaz [INPUT [OUTPUT]]       no option (one FILE alone too): the interactive program
       odkaz [OPTION]... FILE...
       odkaz [OPTION]... -         page on standard input, converted page on standard output
A page to standard output: odkaz -o - FILE, or in a pipe odkaz - <in.htm >out.htm
Turns the Bible citations of Czech HTML pages ("Gn 1,2-5.7", "Mt 5", "Ž 23,1") into links to
the book pages of a Bible web site; every other byte of the page stays as it was. With
options, one FILE without -o, -i, -l, -n and --diff goes to standard output; several need one
of them.

  -o, --output=FILE       write the one input's result to FILE ('-' = standard output)
  -i, --in-place          replace each FILE by its converted copy (safe write)
      --backup[=SUFFIX]   with -i keep each original beside the new file as FILE~ (or SUFFIX)
      --unlink            take the links this program writes out of the pages again
  -r, --recursive         FILEs may be folders: every *.htm / *.html below them (any case)
      --ext=LIST          with -r, the pages' extensions, comma-separated (default htm,html;
                          any case): --ext=htm,html,shtml,php
  -j, --jobs=N            files converted in parallel (default: the number of processors)
  -a, --absolute          absolute addresses (the question's "Ano"); default relative
      --host=HOST         the host of absolute addresses, a name (and port) only, without
                          http:// or a path (default ODKAZ_HOST, else %s)
      --url=TEMPLATE      the address of every link from a template: {page} {osis} {usfm} {chapter}
                          {verse}; a part in [ ] is left out when a placeholder in it has no value
      --books=LIST        the ways of writing the books, comma-separated families: %families, or all (all but %optin); where two disagree the earlier wins (default ODKAZ_BOOKS, else all; the table alone: --books=table)
      --books-file=FILE   the user's own forms: one FORM<TAB>OSIS code a line ("Jn<TAB>John")
  -l, --list[=tsv|json]   print the citations found, one a line; write no page
  -n, --dry-run           write nothing; print per file how many links would be added
      --diff              print a unified diff of what would change; write nothing
  -q, --quiet             no progress, no summary
  -h, --help              this help
  -V, --version           the program's version

Exit status: 0 every file converted, 1 a file failed, 2 a usage error or a bad --books-file.
Example: odkaz -r -i --url='https://example.cz/bible/{osis}[/{chapter}][#v{verse}]' site/
)";

// Where an option's description begins, and the width its lines are wrapped at, in characters:
// that of the widest Czech option line, --backup's.
constexpr std::size_t kDescriptionColumn = 26;
// A line may fill this width exactly: at width 90 a word of 4 characters still fits (90 + 1 + 4 =
// 95), while one of 5 goes to the next line.
constexpr std::size_t kWidth = 95;

// Counts code points, not bytes, so that accented Czech letters do not make a line seem wider than
// it prints.
std::size_t Characters(std::string_view utf8)
{
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped: "Ž" is the two bytes C5 BD and
    // counts as one.
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Replaces every occurrence of what in one pass from left to right. The inserted text is not
// searched again, so a value that contains the placeholder cannot make it loop. what must not be
// empty: find would then match at 0 for ever and the text would never get shorter.
std::string Replaced(std::string_view text, std::string_view what, std::string_view with)
{
    std::string out;
    // Each round copies the text before the match, adds the replacement and drops both the copied
    // part and the placeholder from the view; what remains after the last match is added by the
    // return.
    for (std::size_t at; (at = text.find(what)) != std::string_view::npos; text.remove_prefix(at + what.size()))
        (out += text.substr(0, at)) += with;
    return out += text;
}

// An option's line, its name and its description, with the description's words wrapped at kWidth
// and every line after the first indented to the description's column.
std::string WrappedOption(std::string_view line)
{
    // This cut is in bytes while the width counts characters, so the option's part of the line
    // must be ASCII for the description to start in its column. The line must also be at least
    // this long, or substr throws.
    std::string out(line.substr(0, kDescriptionColumn));
    std::size_t width = kDescriptionColumn;
    bool lineStart = true;
    // Words are split at single spaces; of two spaces in a row the second yields an empty word,
    // which keeps the extra space unless a line breaks there.
    for (std::string_view words = line.substr(kDescriptionColumn); !words.empty();) {
        const std::size_t space = words.find(' ');
        const std::string_view word = words.substr(0, space);
        // substr(0, npos) above has already taken the last word whole, so the view is emptied here
        // to end the loop; npos + 1 would wrap round to 0 and start the same words again.
        words = space == std::string_view::npos ? std::string_view() : words.substr(space + 1);
        // The 1 is the space that would precede the word. The first word of a line is never moved
        // down, so a word wider than the whole column stands alone and overruns the width instead
        // of causing endless breaks.
        if (!lineStart && width + 1 + Characters(word) > kWidth) {
            (out += '\n').append(kDescriptionColumn, ' ');
            width = kDescriptionColumn;
            // Set again so that the word after the indentation gets no space before it, which
            // would shift it one column to the right.
            lineStart = true;
        }
        if (!lineStart) {
            out += ' ';
            ++width;
        }
        out += word;
        width += Characters(word);
        lineStart = false;
    }
    return out;
}

}  // namespace

// Returns the whole help text, with builtInHost shown as the default host in both languages.
std::string Usage(std::string_view builtInHost)
{
    std::string text;
    for (std::string_view rest = kUsage; !rest.empty();) {
        // find gives npos on a last line without a line feed; min turns that into the rest's
        // length, so such a line is taken whole.
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        // The host goes in without any wrapping of its line, so a long name simply makes that line
        // longer.
        std::string line = Replaced(rest.substr(0, end), "%s", builtInHost);
        // The names are filled in before the wrapping, since the breaks must be measured on the
        // text that is printed, not on the placeholders. %optin is replaced only here, so it has
        // to stand on the same template line as %families.
        if (line.find("%families") != std::string::npos)
            line = WrappedOption(Replaced(Replaced(line, "%families", FamilyNames()), "%optin", OptInFamilyNames()));
        text += line;
        // A line feed is written only where the template has one, so the text ends just as the
        // template does.
        if (end < rest.size()) text += '\n';
        // Steps over the line and its line feed; the min keeps a last line without one from
        // removing more than is left, which is undefined for a string_view.
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return text;
}

}  // namespace citation::command_line
