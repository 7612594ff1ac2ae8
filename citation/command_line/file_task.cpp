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
#include "citation/core/page_encoding.hpp"
#include "citation/file_sink.hpp"
#include "console/files.hpp"
#include "console/input_buffer.hpp"

namespace citation::command_line {

namespace {

// Keeps nothing: what is asked for is what the listener hears.
class DiscardSink : public Sink {
public:
    void Write(const std::uint8_t*, std::size_t) override {}
};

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
    timespec modified{};  // for a diff's header
    {
        console::InputFile input;
        if (const int error = input.Open(job.standardInput ? "/dev/stdin" : job.name)) return Failure(result, inputName, error);
        if (const int error = input.ReadAll(page, SIZE_MAX, conversion.threads)) return Failure(result, inputName, error);
        modified = input.Modified();
    }
    result.bytes = page.size();
    const std::span<const std::uint8_t> bytes = page.bytes();
    // A page in a charset the conversion cannot read is left as it is.
    const PageCharset charset = DetectPageCharset(bytes);
    if (!charset.Readable()) {
        result.error = inputName + ": " + CharsetError(charset.unreadable).what();
        return result;
    }
    conversion.charset = charset.charset;
    InterruptionWatch watch;
    conversion.watch = &watch;
    std::optional<UnlinkOptions> unlink;
    if (unlinking) {
        unlink = *unlinking;
        unlink->table.watch = &watch;
    }
    // The links added, or with --unlink taken out.
    auto transform = [&](Sink& sink) { return unlink ? Unlink(bytes, sink, *unlink) : Convert(bytes, sink, conversion); };

    switch (options.action) {
    case Action::List: {
        CitationList list(job.name, bytes, charset.charset, options.listFormat);
        DiscardSink sink;
        conversion.listener = &list;
        Convert(bytes, sink, conversion);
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
        result.links = transform(sink);
        if (const int changed = page.Verify()) return Failure(result, inputName, changed);
        DiffTimes times{modified, {}};
        clock_gettime(CLOCK_REALTIME, &times.after);
        result.report.Append(UnifiedDiff(job.name, times, Text(bytes), sink.bytes()));
        return result;
    }
    case Action::Write: break;
    }

    const bool toStdout = !replacing && (!options.output || *options.output == "-");
    const std::string target = replacing ? job.name : toStdout ? "/dev/stdout" : *options.output;
    const std::string targetName = toStdout ? "standard output" : QuotedName(target);
    console::OutputFile output;
    if (const int error = output.Create(target)) return Failure(result, targetName, error);
    const std::string backupName =
        replacing && options.backup ? targetName + ": backup " + QuotedName(target + *options.backup) : "";
    if (replacing && options.backup) {
        if (const int error = output.KeepBackup(*options.backup)) return Failure(result, backupName, error);
    }
    FileSink sink(output, bytes.size());
    // Nothing reads the page after this: it may be mapped where it is.
    const std::size_t links =
        unlink ? Unlink(bytes, sink, *unlink) : ConvertInPlace({page.data(), page.size()}, sink, conversion);
    const int written = sink.Close();
    if (console::Interruption() != 0) return result;  // the output is discarded, the old file stays
    // A mapped page read as it was converted: one that changed meanwhile is not written.
    if (const int changed = page.Verify()) return Failure(result, inputName, changed);
    result.links = links;
    // A page with nothing to link (or unlink) stays as it is, its time stamps too, and has no backup.
    if (replacing && links == 0) {
        output.Discard();
        return result;
    }
    const int error = written != 0 ? written : output.Commit();
    if (error != 0) {
        const bool backupFailed = output.backupFailed();
        output.Discard();
        return Failure(result, backupFailed ? backupName : targetName, error);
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
