// The steps of a file's conversion in their order; a signal that came stops them between steps,
// and the conversion itself at its watch's next turn.
#include "citation/convert_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <optional>

#include "citation/file_sink.hpp"
#include "console/files.hpp"
#include "console/interruption.hpp"

namespace citation {

namespace {

bool Interrupted() { return console::Interruption() != 0; }

// The caller's watch and, when asked for, a stop once the output cannot be written any more:
// nothing more would reach the file.
class UntilUnwritable : public ProgressWatch {
public:
    UntilUnwritable(const FileSink& sink, bool stop, ProgressWatch* watch) : sink_(sink), stop_(stop), watch_(watch) {}
    bool Continue(std::size_t done, std::size_t total) override
    {
        if (stop_ && sink_.error() != 0) return false;
        return !watch_ || watch_->Continue(done, total);
    }

private:
    const FileSink& sink_;
    bool stop_;
    ProgressWatch* watch_;
};

}  // namespace

PageRead ReadPage(const std::string& in, console::InputBuffer& page, const ReadOptions& options)
{
    PageRead read;
    {
        console::InputFile file;
        read.error = file.Open(in);
        if (read.error == 0 && options.apartFromKeys && (file.IsTerminal() || file.IsSameFileAs(STDIN_FILENO)))
            read.error = EINVAL;
        if (read.error != 0) {
            read.failed = FileStep::Open;
            return read;
        }
        read.modified = file.Modified();
        try {
            read.error = file.ReadAll(page, SIZE_MAX, options.threads);
        } catch (const std::bad_alloc&) {
            read.error = ENOMEM;
        }
        if (read.error != 0) {
            read.failed = FileStep::Read;
            return read;
        }
    }
    if (Interrupted()) {
        read.failed = FileStep::Interrupted;
        return read;
    }
    read.charset = DetectPageCharset(page.bytes());
    if (!read.charset.Readable()) read.failed = FileStep::Charset;
    return read;
}

FileOutcome ConvertFile(const std::string& in, const std::string& out, const FileOptions& options)
{
    FileOutcome outcome;
    auto failed = [&outcome](FileStep step, int error) {
        outcome.failed = step;
        outcome.error = error;
        return outcome;
    };
    std::optional<console::InputBuffer> own;
    console::InputBuffer& page = options.page ? *options.page : own.emplace();
    PageRead read = ReadPage(in, page, {options.conversion.threads, options.apartFromKeys});
    outcome.charset = std::move(read.charset);
    if (read.failed == FileStep::Open || read.failed == FileStep::Read) return failed(read.failed, read.error);
    outcome.bytes = page.size();
    if (read.failed != FileStep::None) return failed(read.failed, 0);

    console::OutputFile output;
    if (const int error = output.Create(out)) return failed(FileStep::Create, error);
    if (!options.backup.empty())
        if (const int error = output.KeepBackup(options.backup)) return failed(FileStep::Backup, error);
    if (Interrupted()) return failed(FileStep::Interrupted, 0);

    FileSink sink(output, page.size());
    std::size_t links = 0;
    if (options.unlink) {
        UnlinkOptions unlink = *options.unlink;
        UntilUnwritable watch(sink, options.stopWhenUnwritable, unlink.table.watch);
        unlink.table.watch = &watch;
        links = Unlink(page.bytes(), sink, unlink);
    } else {
        ConversionOptions conversion = options.conversion;
        UntilUnwritable watch(sink, options.stopWhenUnwritable, conversion.watch);
        conversion.charset = outcome.charset.charset;
        conversion.watch = &watch;
        // Nothing reads the page after this: it may be mapped where it is.
        links = ConvertInPlace({page.data(), page.size()}, sink, conversion);
    }
    const int written = sink.Close();
    if (Interrupted()) return failed(FileStep::Interrupted, 0);  // the output is discarded
    // A mapped page is read as it is converted: one that changed meanwhile is not written.
    if (const int changed = page.Verify()) return failed(FileStep::Read, changed);
    outcome.links = links;
    // A conversion stopped short cannot tell whether the page had nothing to link.
    if (written != 0 && options.stopWhenUnwritable) return failed(FileStep::Write, written);
    if (options.unchangedStays && links == 0) {
        output.Discard();
        return outcome;
    }
    const int error = written != 0 ? written : output.Commit();
    if (error != 0) {
        const FileStep step = output.backupFailed() ? FileStep::Backup : FileStep::Write;
        output.Discard();
        return failed(step, error);
    }
    return outcome;
}

}  // namespace citation
