#include "citation/command_line/book_file.hpp"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "citation/command_line/quoted_name.hpp"
#include "console/files.hpp"
#include "console/input_buffer.hpp"

namespace citation::command_line {

namespace {

// A books file is a list of forms; anything this large is no such list (or /dev/zero).
constexpr std::size_t kLargestBooksFile = 4 << 20;

std::string ReadBooksFile(const std::string& name)
{
    console::InputFile input;
    console::InputBuffer bytes;
    int error = input.Open(name);
    if (error == 0) error = input.ReadAll(bytes, kLargestBooksFile);
    if (error == EFBIG) throw BookFileError(QuotedName(name) + ": larger than 4 MB; no list of book forms");
    if (error != 0) throw BookFileError(QuotedName(name) + ": " + std::strerror(error));
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (const int changed = bytes.Verify()) throw BookFileError(QuotedName(name) + ": " + console::ErrorText(changed));
    return text;
}

// The core names the line as "line 3: why"; a file's line is named as compilers do, "FILE:3: why".
std::string WithFileName(const std::string& name, std::string_view message)
{
    constexpr std::string_view kLine = "line ";
    if (message.substr(0, kLine.size()) == kLine) {
        message.remove_prefix(kLine.size());
        return name + ":" + std::string(message);
    }
    return name + ": " + std::string(message);
}

}  // namespace

void LoadBookForms(LinkSettings& links)
{
    const std::string text = links.booksFile ? ReadBooksFile(*links.booksFile) : std::string();
    const bool pagelessBooks = links.address && !links.address->UsesPage();
    try {
        links.forms = BookFormsFor(links.books, text, pagelessBooks);
        links.tableForms = pagelessBooks ? BookFormsFor(links.books, text, false) : links.forms;
    } catch (const BookFormsError& e) {
        throw BookFileError(WithFileName(links.booksFile ? QuotedName(*links.booksFile) : "--books", e.what()));
    }
}

}  // namespace citation::command_line
