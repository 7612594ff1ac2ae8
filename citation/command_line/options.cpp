// The options read with CLI11 (Debian's libcli11-dev): long and short forms, --opt=value, bundled
// short flags, "--" and options anywhere among the files. The rules between them are checked here.
#include "citation/command_line/options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>

#include "citation/command_line/quoted_name.hpp"

namespace citation::command_line {

namespace {

constexpr unsigned kMostJobs = 1024;

// from_chars skips no blanks and takes no sign for an unsigned, and the end check refuses trailing
// text: "8" gives 8, while "8x", "+8", "" and "0" are usage errors, as is a number too large for
// unsigned.
unsigned JobsOf(const std::string& text)
{
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (error != std::errc() || end != text.data() + text.size() || jobs < 1 || jobs > kMostJobs)
        throw UsageError("--jobs: '" + text + "' is no whole number from 1 to " + std::to_string(kMostJobs));
    return jobs;
}

ListFormat ListFormatOf(const std::string& text)
{
    if (text == "tsv") return ListFormat::Tsv;
    if (text == "json") return ListFormat::Json;
    throw UsageError("--list: unknown format '" + text + "' (tsv or json)");
}

// An option CLI11 did not know, as GNU tools name it: "--foo" of "--foo=bar".
std::string OptionName(const std::string& argument)
{
    return argument.rfind("--", 0) == 0 ? argument.substr(0, argument.find('=')) : argument;
}

// "--opt=" is an empty value, as GNU tools read it; CLI11 would take the next argument for it.
// So an option's "--opt=" goes to CLI11 as "--opt" and an empty argument, which it takes as the
// value; a flag's "--flag=" is a flag given a value. Options end at "--".
std::vector<std::string> EmptyValuesApart(const CLI::App& app, const CLI::Option* list, const CLI::Option* backup,
                                          const std::vector<std::string>& arguments)
{
    std::vector<std::string> apart;
    apart.reserve(arguments.size() + 1);
    bool options = true;
    for (const std::string& argument : arguments) {
        if (argument == "--") options = false;
        const bool emptyValue =
            options && argument.size() > 3 && argument.rfind("--", 0) == 0 && argument.find('=') == argument.size() - 1;
        const std::string name = emptyValue ? argument.substr(0, argument.size() - 1) : std::string();
        const CLI::Option* option = emptyValue ? app.get_option_no_throw(name) : nullptr;
        if (option == nullptr) {
            apart.push_back(argument);  // an unknown option is named as such later
            continue;
        }
        if (option == list) throw UsageError("--list: unknown format '' (tsv or json)");
        if (option == backup) throw UsageError("--backup: the suffix is empty");
        if (option->get_expected_max() == 0) throw UsageError(name + ": takes no value");
        apart.push_back(name);
        apart.emplace_back();
    }
    return apart;
}

// A host name, with a port where need be: the scheme and the path of absolute addresses are the
// program's own, and --url gives any other address.
void CheckHost(const std::string& source, const std::string& host)
{
    if (host.empty()) throw UsageError(source + ": the host is empty");
    if (host.find("://") != std::string::npos)
        throw UsageError(source + ": '" + host + "' is no host name: the addresses begin with http:// (--url gives any other)");
    if (host.find_first_of("/?#") != std::string::npos)
        throw UsageError(source + ": '" + host + "' is no host name: the path is the site's (--url gives any other)");
    if (!IsAddressText(host)) throw UsageError(source + ": '" + host + "' cannot stand in an address as it is");
}

// "php,SHTML,.xhtml": the endings of the pages a walk takes, in lower case, each with its dot.
std::vector<std::string> ExtensionsOf(const std::string& list)
{
    std::vector<std::string> extensions;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        std::string extension = list.substr(at, comma - at);
        if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
        if (extension.empty()) throw UsageError("--ext: an empty extension in '" + list + "'");
        if (extension.find('/') != std::string::npos) throw UsageError("--ext: '" + extension + "' is no file name's ending");
        for (char& c : extension) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        extensions.push_back("." + extension);
        if (comma == list.size()) return extensions;
        at = comma + 1;
    }
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& arguments, std::string_view environmentHost,
                     std::string_view environmentBooks, unsigned processors)
{
    Options o;
    std::string list, url, backup;
    std::optional<std::string> jobs, host, books, extensions;
    bool diff = false;

    CLI::App app("odkaz", "odkaz");
    app.set_help_flag();
    app.allow_extras();
    app.add_option("FILE", o.files);
    app.add_option("-o,--output", o.output);
    app.add_flag("-i,--in-place", o.inPlace)->disable_flag_override();
    CLI::Option* backedUp = app.add_flag("--backup{~}", backup);
    app.add_flag("--unlink", o.unlink)->disable_flag_override();
    app.add_flag("-r,--recursive", o.recursive)->disable_flag_override();
    app.add_option("--ext", extensions);
    app.add_option("-j,--jobs", jobs);
    app.add_flag("-a,--absolute", o.links.absolute)->disable_flag_override();
    app.add_option("--host", host);
    app.add_option("--url", url);
    app.add_option("--books", books);
    app.add_option("--books-file", o.links.booksFile);
    CLI::Option* listed = app.add_flag("-l{tsv},--list{tsv}", list);
    CLI::Option* counted = app.add_flag("-n,--dry-run")->disable_flag_override();
    app.add_flag("--diff", diff)->disable_flag_override();
    app.add_flag("-q,--quiet", o.quiet)->disable_flag_override();
    app.add_flag("-h,--help", o.help)->disable_flag_override();
    app.add_flag("-V,--version", o.version)->disable_flag_override();

    const std::vector<std::string> apart = EmptyValuesApart(app, listed, backedUp, arguments);
    std::vector<std::string> reversed(apart.rbegin(), apart.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // A flag given a value, or an option its value missing.
        throw UsageError(e.what());
    } catch (const CLI::ParseError& e) {
        throw UsageError(e.what());
    }
    for (const std::string& extra : app.remaining()) {
        if (extra == "--") continue;
        // Often a file's name that begins with "-": quoted as names are where it needs it.
        const std::string option = OptionName(extra), quoted = QuotedName(option);
        throw UsageError("unknown option " + (quoted == option ? "'" + option + "'" : quoted));
    }
    if (o.help || o.version) return o;

    o.jobs = jobs ? JobsOf(*jobs) : std::clamp(processors, 1u, kMostJobs);
    const int actions = (listed->count() > 0) + (counted->count() > 0) + diff;
    if (actions > 1) throw UsageError("--list, --dry-run and --diff exclude each other");
    if (listed->count() > 0) {
        o.action = Action::List;
        o.listFormat = ListFormatOf(list);
    } else if (counted->count() > 0) {
        o.action = Action::Count;
    } else if (diff) {
        o.action = Action::Diff;
    }
    if (o.output && o.output->empty()) throw UsageError("--output: the file name is empty ('-' is standard output)");
    if (o.output && o.inPlace) throw UsageError("--output and --in-place exclude each other");
    if (backedUp->count() > 0) {
        if (!o.inPlace) throw UsageError("--backup keeps the files --in-place replaces; it needs --in-place");
        if (backup.empty()) throw UsageError("--backup: the suffix is empty");
        if (backup.find('/') != std::string::npos) throw UsageError("--backup: the suffix '" + backup + "' holds a '/'");
        o.backup = backup;
    }
    if (o.unlink && o.action == Action::List)
        throw UsageError("--unlink and --list exclude each other: --list tells what would be linked");
    if (o.output && o.action != Action::Write)
        throw UsageError("--output writes a page; --list, --dry-run and --diff print to stdout");

    if (app.count("--url") > 0) {
        try {
            o.links.address.emplace(url);
        } catch (const std::invalid_argument& e) {
            throw UsageError("--url: " + std::string(e.what()));
        }
        if (o.links.absolute) throw UsageError("--url and --absolute exclude each other: the template gives the whole address");
    }
    // The host counts only for absolute addresses; a wrapper may pass it always, but not wrong.
    o.links.host = host ? *host : std::string(environmentHost);
    if (host || o.links.absolute) CheckHost(host ? "--host" : "ODKAZ_HOST", o.links.host);
    if (books && books->empty()) throw UsageError("--books: the list is empty (" + FamilyNames() + " or all)");
    o.links.books = books ? *books : std::string(environmentBooks);
    try {
        ParseFamilies(o.links.books);
    } catch (const BookFormsError& e) {
        throw UsageError((books ? "--books: " : "ODKAZ_BOOKS: ") + std::string(e.what()));
    }
    if (o.links.booksFile && o.links.booksFile->empty()) throw UsageError("--books-file: the file name is empty");

    if (extensions) {
        if (!o.recursive) throw UsageError("--ext chooses the pages of a folder's walk: it needs --recursive");
        o.extensions = ExtensionsOf(*extensions);
    }

    if (o.files.empty()) throw UsageError("no FILE given ('-' reads standard input)");
    const auto stdinCount = std::count(o.files.begin(), o.files.end(), "-");
    if (stdinCount > 1) throw UsageError("standard input ('-') can be read only once");
    if (stdinCount > 0 && o.inPlace) throw UsageError("standard input ('-') cannot be replaced in place");
    if (o.files.size() > 1 && o.action == Action::Write && !o.inPlace)
        throw UsageError(o.output ? "--output takes one FILE" : "several FILEs need --in-place, --list, --dry-run or --diff");
    return o;
}

// Call this after LoadBookForms: forms is copied as a bare pointer, so forms loaded later would
// not be seen. Fields not set here, such as threads and watch, are left to the caller and to each
// file's task.
ConversionOptions ConversionOf(const LinkSettings& links)
{
    ConversionOptions c;
    c.cesta = links.absolute;
    c.host = links.host;
    c.address = links.address ? &*links.address : nullptr;
    c.forms = links.forms.get();
    return c;
}

UnlinkOptions UnlinkOf(const LinkSettings& links, const ConversionOptions& conversion)
{
    UnlinkOptions u;
    u.table = conversion;
    u.table.cesta = false;
    u.table.address = nullptr;
    u.table.forms = links.tableForms.get();
    if (links.address) u.templated = conversion;
    return u;
}

}  // namespace citation::command_line
