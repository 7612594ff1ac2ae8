// Options, the list of files, the pool that converts them, and what is printed, in the order of
// the files.
#include "citation/command_line/run.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

#include "citation/command_line/book_file.hpp"
#include "citation/command_line/file_list.hpp"
#include "citation/command_line/file_task.hpp"
#include "citation/command_line/interruption.hpp"
#include "citation/command_line/options.hpp"
#include "citation/command_line/report.hpp"
#include "citation/command_line/usage.hpp"
#include "citation/command_line/worker_pool.hpp"
#include "citation/environment.hpp"
#include "citation/tables_aside.hpp"
#include "console/exit_status.hpp"
#include "console/processor_slots.hpp"
#include "console/processors.hpp"
#include "console/signals.hpp"
#include "odkaz/config.hpp"

namespace citation::command_line {

namespace {

// Threads for each of -j's jobs when files are written.
constexpr unsigned kThreadsPerJob = 4;

using console::kExitFailure;
using console::kExitSuccess;
using console::kExitUsage;

// The view need not end in a zero byte, so its length is passed to the format.
int UsageFailure(std::string_view message)
{
    std::fprintf(stderr, "odkaz: %.*s\nTry 'odkaz --help' for more information.\n", static_cast<int>(message.size()),
                 message.data());
    return kExitUsage;
}

// A failure shows in ferror(stdout), which StandardOutputFailed reads at the end.
void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Standard output written to its end, or the reason it could not be.
bool StandardOutputFailed()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return false;
    std::fprintf(stderr, "odkaz: standard output: %s\n", std::strerror(errno));
    return true;
}

}  // namespace

// Two plain names such as "a.htm b.htm" give false; a third argument, or one beginning with "-" (a
// lone "-" too), gives true. An empty argument is no option.
bool CommandLineWanted(const std::vector<std::string>& arguments)
{
    return arguments.size() > 2 ||
        std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) { return !a.empty() && a[0] == '-'; });
}

int RunCommandLine(const std::vector<std::string>& arguments)
{
    Options options;
    try {
        options =
            ParseOptions(arguments, HostFromEnvironment(), BooksFromEnvironment(kCommandLineBooks), console::ProcessorCount());
    } catch (const UsageError& e) {
        return UsageFailure(e.what());
    }
    if (options.help || options.version) {
        Print(options.help ? Usage(BuiltInHost()) : "odkaz " + std::string(odkaz::kVersion) + "\n");
        return StandardOutputFailed() ? kExitFailure : kExitSuccess;
    }
    try {
        LoadBookForms(options.links);
    } catch (const BookFileError& e) {
        std::fprintf(stderr, "odkaz: %s\n", e.what());
        return kExitUsage;
    }
    TablesAside tables(!options.links.forms);
    const FileList list = ListFiles(options.files, options.recursive, options.extensions, options.inPlace);
    if (list.walked && options.action == Action::Write && !options.inPlace)
        return UsageFailure(options.output ? "--output takes one FILE, not a folder"
                                           : "a folder needs --in-place, --list, --dry-run or --diff");

    console::CatchCommandLineSignals();
    const std::vector<Job>& jobs = list.jobs;
    ConversionOptions conversion = ConversionOf(options.links);
    // The processors the files do not take convert a large page in chunks.
    const std::size_t filesAtOnce = std::clamp<std::size_t>(jobs.size(), 1, options.jobs);
    conversion.threads = std::max(1u, console::ProcessorCount() / static_cast<unsigned>(filesAtOnce));
    const UnlinkOptions unlinking = UnlinkOf(options.links, conversion);
    Progress progress(!options.quiet && jobs.size() > 1 && isatty(STDERR_FILENO), jobs.size());
    const auto start = std::chrono::steady_clock::now();
    std::size_t links = 0, failed = 0;
    // Files that are written wait for the disk (the sync of a replaced file) on threads beyond
    // -j, while -j of them work on the processors.
    console::ProcessorSlots slots(options.jobs);
    const unsigned threads = options.action == Action::Write ? options.jobs * kThreadsPerJob : options.jobs;
    RunInOrder<FileResult>(
        jobs.size(), threads,
        [&](std::size_t i) {
            if (console::Interruption() != 0) return FileResult{};
            const console::ProcessorSlot slot(slots);
            progress.Began(jobs[i].name);
            FileResult result = ProcessFile(jobs[i], options, conversion, options.unlink ? &unlinking : nullptr);
            progress.Ended(result.bytes);
            return result;
        },
        [&](std::size_t i, FileResult& result) {
            if (console::Interruption() != 0) return;
            if (!result.report.empty()) {
                progress.Clear();
                // A failed write shows in ferror(stdout); what fails here is the reading back.
                if (!result.report.WriteTo(stdout) && !std::ferror(stdout)) {
                    std::fprintf(stderr, "odkaz: %s: %s\n", jobs[i].name.c_str(), std::strerror(errno));
                    ++failed;
                }
            }
            if (!result.error.empty()) {
                progress.Clear();
                std::fprintf(stderr, "odkaz: %s\n", result.error.c_str());
                ++failed;
            }
            links += result.links;
        },
        [&] {
            progress.Show();
            EndIfStuck();
        });
    progress.Clear();
    if (console::Interruption() != 0) console::EndByTermination();
    if (StandardOutputFailed()) ++failed;

    if (!options.quiet) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fputs(Summary(options.action, jobs.size(), links, failed, seconds, options.unlink).c_str(), stderr);
    }
    return failed > 0 ? kExitFailure : kExitSuccess;
}

}  // namespace citation::command_line
