#include "citation/command_line/file_task.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "citation/command_line/citation_list.hpp"
#include "citation/command_line/interruption.hpp"
#include "citation/command_line/quoted_name.hpp"
#include "citation/command_line/unified_diff.hpp"
#include "citation/convert_file.hpp"
#include "citation/core/page_encoding.hpp"
#include "console/files.hpp"
#include "console/input_buffer.hpp"

namespace citation::command_line {

namespace {

// The names messages give to "-", and to a file.
std::string Shown(const std::string& path, bool standard, const char* standardName)
{
    return standard ? standardName : QuotedName(path);
}

FileResult Failure(FileResult& result, const std::string& name, int error)
{
    result.error = name + ": " + console::ErrorText(error);
    return std::move(result);
}

std::string_view Text(std::span<const std::uint8_t> bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// A worker reads page after page into the same memory: fresh memory for each would cost a small
// page more than its conversion (the kernel maps, faults in and unmaps it, and every unmapping
// stops the other workers' processors to flush their address caches). A page this large or
// larger gives its memory back after it.
constexpr std::size_t kKeptInputFrom = 4 << 20;

class ReusedInput {
public:
    ReusedInput() : page_(Buffer()) {}
    ReusedInput(const ReusedInput&) = delete;
    ReusedInput& operator=(const ReusedInput&) = delete;
    ~ReusedInput()
    {
        if (page_.capacity() >= kKeptInputFrom) page_ = console::InputBuffer();
        page_.Clear();
    }
    console::InputBuffer& page() { return page_; }

private:
    static console::InputBuffer& Buffer()
    {
        thread_local console::InputBuffer buffer;
        return buffer;
    }

    console::InputBuffer& page_;
};

// A page that could not be opened, read, or read in its charset (error 0).
FileResult ReadFailure(FileResult& result, const std::string& inputName, int error, const PageCharset& charset)
{
    if (!charset.Readable()) {
        result.error = inputName + ": " + CharsetError(charset.unreadable).what();
        return std::move(result);
    }
    return Failure(result, inputName, error);
}

// The converted page into its target: standard output, --output, or the page itself.
FileResult Write(FileResult& result, const Job& job, const std::string& inputName, const Options& options,
                 const ConversionOptions& conversion, const std::optional<UnlinkOptions>& unlink, console::InputBuffer& page)
{
    const bool replacing = options.inPlace;
    const bool toStdout = !replacing && (!options.output || *options.output == "-");
    const std::string target = replacing ? job.name : toStdout ? "/dev/stdout" : *options.output;
    const std::string targetName = toStdout ? "standard output" : QuotedName(target);
    FileOptions file;
    file.conversion = conversion;
    file.unlink = unlink ? &*unlink : nullptr;
    if (replacing && options.backup) file.backup = *options.backup;
    // A page with nothing to link (or unlink) stays as it is, its time stamps too, and has no backup.
    file.unchangedStays = replacing;
    file.page = &page;
    const FileOutcome outcome = ConvertFile(job.standardInput ? "/dev/stdin" : job.name, target, file);
    result.bytes = outcome.bytes;
    switch (outcome.failed) {
    case FileStep::None: result.links = outcome.links; return std::move(result);
    case FileStep::Interrupted: return std::move(result);  // the output is discarded, the old file stays
    case FileStep::Open:
    case FileStep::Read:
    case FileStep::Charset: return ReadFailure(result, inputName, outcome.error, outcome.charset);
    case FileStep::Create:
    case FileStep::Write: return Failure(result, targetName, outcome.error);
    case FileStep::Backup: return Failure(result, targetName + ": backup " + QuotedName(target + *options.backup), outcome.error);
    }
    return std::move(result);
}

FileResult Process(const Job& job, const Options& options, ConversionOptions conversion, const UnlinkOptions* unlinking)
{
    FileResult result;
    const std::string inputName = Shown(job.name, job.standardInput, "standard input");
    if (!job.error.empty()) {
        result.error = inputName + ": " + job.error;
        return result;
    }
    const bool replacing = options.action == Action::Write && options.inPlace;
    if (replacing) {
        // Only a regular file can be replaced by its converted copy.
        struct stat st;
        if (::stat(job.name.c_str(), &st) != 0) return Failure(result, inputName, errno);
        if (!S_ISREG(st.st_mode)) {
            result.error = inputName +
                (S_ISDIR(st.st_mode) ? ": Is a directory" : ": not a regular file; --in-place replaces regular files only");
            return result;
        }
    }

    ReusedInput reused;
    console::InputBuffer& page = reused.page();
    InterruptionWatch watch;
    conversion.watch = &watch;
    std::optional<UnlinkOptions> unlink;
    if (unlinking) {
        unlink = *unlinking;
        unlink->table.watch = &watch;
    }
    if (options.action == Action::Write) return Write(result, job, inputName, options, conversion, unlink, page);

    const PageRead read = ReadPage(job.standardInput ? "/dev/stdin" : job.name, page, {conversion.threads});
    if (read.failed == FileStep::Open || read.failed == FileStep::Read)
        return ReadFailure(result, inputName, read.error, read.charset);
    result.bytes = page.size();
    if (read.failed == FileStep::Interrupted) return result;
    // A page in a charset the conversion cannot read is left as it is.
    if (read.failed == FileStep::Charset) return ReadFailure(result, inputName, read.error, read.charset);
    const std::span<const std::uint8_t> bytes = page.bytes();
    conversion.charset = read.charset.charset;

    switch (options.action) {
    case Action::List: {
        CitationList list(job.name, bytes, read.charset.charset, options.listFormat);
        ListAnchors(bytes, conversion, [&list](const AnchorRecord& a) { list.Add(a); });
        // A mapped page is read as it is converted: one that changed meanwhile tells nothing.
        if (const int changed = page.Verify()) return Failure(result, inputName, changed);
        result.links = list.count();
        result.report = list.TakeLines();
        return result;
    }
    case Action::Count: {
        DiscardSink sink;
        result.links = unlink ? Unlink(bytes, sink, *unlink) : ConvertInPlace({page.data(), page.size()}, sink, conversion);
        if (const int changed = page.Verify()) return Failure(result, inputName, changed);
        result.report.Append(QuotedName(job.name) + '\t' + std::to_string(result.links) + '\n');
        return result;
    }
    case Action::Diff: {
        MemorySink sink;
        sink.Reserve(page.size() + page.size() / 4);
        result.links = unlink ? Unlink(bytes, sink, *unlink) : Convert(bytes, sink, conversion);
        if (const int changed = page.Verify()) return Failure(result, inputName, changed);
        DiffTimes times{read.modified, {}};
        clock_gettime(CLOCK_REALTIME, &times.after);
        result.report.Append(UnifiedDiff(job.name, times, Text(bytes), sink.bytes()));
        return result;
    }
    case Action::Write: break;
    }
    return result;
}

}  // namespace

FileResult ProcessFile(const Job& job, const Options& options, const ConversionOptions& conversion,
                       const UnlinkOptions* unlinking)
{
    try {
        return Process(job, options, conversion, unlinking);
    } catch (const std::bad_alloc&) {
        FileResult result;
        result.error = Shown(job.name, job.standardInput, "standard input") + ": " + std::strerror(ENOMEM);
        return result;
    }
}

}  // namespace citation::command_line
