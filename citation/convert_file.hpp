// A page converted from one file into another, the work both faces do for a file: open and read
// the input, find its charset, prepare the output, convert into it while it is written, and put it
// in place or discard it. The output replaces its target only once all of it was written: a
// failed or interrupted conversion leaves the target, and the input, as they were.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

#include "citation/core/conversion.hpp"
#include "citation/core/page_encoding.hpp"
#include "citation/core/unlink.hpp"
#include "console/input_buffer.hpp"

namespace citation {

// The step at which a file's conversion ended short.
enum class FileStep : std::uint8_t {
    None,  // it was done
    Open,  // the input could not be opened
    Read,  // nor read (ENOMEM when it does not fit in memory)
    Charset,  // the page is in a charset the conversion cannot read
    Create,  // the output could not be prepared
    Backup,  // the target's backup could not be kept
    Write,  // the output could not be written or put in place
    Interrupted,  // a signal came (console::Interruption): nothing was put in place
};

struct PageRead {
    FileStep failed = FileStep::None;  // None, Open, Read, Charset or Interrupted
    int error = 0;  // the errno of Open or Read
    PageCharset charset;  // what the page was found to be in (with Charset, the one it cannot read)
    timespec modified{};  // the input's modification time as it was opened
};

struct ReadOptions {
    unsigned threads = 1;  // a large regular file is read by up to that many threads at once
    // The keys' own stream cannot be the page too: a terminal, or the standard input, fails to open
    // with EINVAL.
    bool apartFromKeys = false;
};

// Reads the whole file in into page and finds its charset.
PageRead ReadPage(const std::string& in, console::InputBuffer& page, const ReadOptions& options = {});

struct FileOptions {
    // The links' settings; its charset is found in the page, and its threads read the input too.
    ConversionOptions conversion;
    const UnlinkOptions* unlink = nullptr;  // the links are taken out instead, with these settings
    // The conversion stops once the output cannot be written any more, as well as when its watch
    // says so; else it goes on to its end, and links counts the whole page.
    bool stopWhenUnwritable = false;
    bool apartFromKeys = false;  // as ReadOptions
    std::string_view backup;  // when not empty, the target is kept beside itself under this suffix
    bool unchangedStays = false;  // a page with nothing to link (or unlink) leaves its target as it is
    console::InputBuffer* page = nullptr;  // the memory the input is read into; nullptr: its own
};

struct FileOutcome {
    FileStep failed = FileStep::None;
    int error = 0;  // the errno of the failed step, but for Charset and Interrupted
    PageCharset charset;  // as PageRead
    std::size_t bytes = 0;  // the input's size, once read
    std::size_t links = 0;  // the anchors added (or taken out), also when the output then failed
};

// Converts the file in into out (a path as console::OutputFile::Create takes it).
FileOutcome ConvertFile(const std::string& in, const std::string& out, const FileOptions& options);

}  // namespace citation
