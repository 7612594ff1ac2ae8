// Start-up in its fixed order, the file names, loading, the item loop and the tail, and the
// outcome. The output reaches its name only when everything was written: a failed run leaves the
// old target and the input as they were.
#include "citation/driver.hpp"

#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <new>
#include <optional>
#include <string>

#include "citation/core/conversion.hpp"
#include "citation/core/odkaz.hpp"
#include "citation/core/page_encoding.hpp"
#include "citation/file_sink.hpp"
#include "citation/tables_aside.hpp"
#include "console/crt.hpp"
#include "console/exit_status.hpp"
#include "console/files.hpp"
#include "console/input_buffer.hpp"
#include "console/interruption.hpp"
#include "console/processors.hpp"
#include "console/screen_text.hpp"
#include "plinto/dialogs.hpp"
#include "plinto/frames.hpp"
#include "plinto/init.hpp"
#include "plinto/line_editor.hpp"
#include "plinto/progress.hpp"
#include "plinto/sound_wait.hpp"
#include "plinto/state.hpp"
#include "plinto/text/czech_text.hpp"
#include "plinto/text/kamenicky.hpp"

namespace citation {

namespace {

using plinto::operator""_kam;

// Shows the dump around the position, waits for a key and reports both positions.
class ScreenDiagnostics : public DiagnosticReporter {
public:
    void Report(const Odkaz& s, Pozice od0, Pozice do0) override
    {
        console::Write(DiagnosticDump(s, od0, do0));
        plinto::Cekej();
        String255 message = "Zapis2 volána s parametry "_kam;
        message.append(std::to_string(od0));
        message.push_back(',');
        message.append(std::to_string(do0));
        plinto::Hlaseni(message);
    }
};

// A name typed in the line editor is Kamenický text; the file system knows it in UTF-8.
std::string FileNameOf(const String255& typed)
{
    std::string name;
    for (std::size_t i = 0; i < typed.length(); ++i) console::AppendGlyph(name, typed[i]);
    return name;
}

// The name from command-line argument n, used as given, or else typed in the line editor.
std::string SettleFileName(int n, String255 prompt, String255& name)
{
    if (console::ParamCount() >= n) {
        const std::string given = console::ParamStr(n);
        name = String255(given);
        return given;
    }
    plinto::CtiString3(prompt, false, false, name);
    return FileNameOf(name);
}

// The work between the file names and the outcome: reading, converting, writing. A conversion
// that takes a while shows how far it has come; the work stops at once when the run is
// interrupted (a signal, or Ctrl+C at the terminal) or the output cannot be written any more.
class Work : public ProgressWatch {
public:
    explicit Work(bool buildTables) : start_(console::Milliseconds()), tables_(buildTables) {}
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    ~Work() override { plinto::ClearProgress(); }

    void Watch(const FileSink* sink) { sink_ = sink; }
    bool Continue(std::size_t done, std::size_t total) override
    {
        if (console::Interruption() != 0 || (sink_ && sink_->error() != 0)) return false;
        const std::uint64_t now = console::Milliseconds();
        if (now - start_ >= kShowAfterMs && (!shownAt_ || now - *shownAt_ >= kEveryMs)) {
            plinto::ShowProgress(done, total);
            console::PresentWorking();
            shownAt_ = now;
        }
        return true;
    }
    // An interrupted run ends here, its output discarded; it does not wait for any key.
    void StopIfInterrupted()
    {
        if (const int status = console::Interruption()) {
            tables_.Join();
            console::Halt(status);
        }
    }
    // Before the outcome box: the bar goes, and keys typed during the work are not taken as
    // answers to a box the user has not seen yet.
    void Finish()
    {
        tables_.Join();
        plinto::ClearProgress();
        console::DiscardTypeahead();
    }

private:
    static constexpr std::uint64_t kShowAfterMs = 500;
    static constexpr std::uint64_t kEveryMs = 200;
    std::uint64_t start_;
    std::optional<std::uint64_t> shownAt_;
    const FileSink* sink_ = nullptr;
    TablesAside tables_;  // built while the input is read
};

// The outcome box; when the keys run out there, the run has its outcome and ends with it.
[[noreturn]] void Outcome(String255 message, int exitStatus)
{
    console::SetKeysRanOutStatus(exitStatus);
    plinto::Hlaseni(message);
    plinto::Konec(exitStatus);
}

[[noreturn]] void Fail(Work& work, String255 message)
{
    work.StopIfInterrupted();
    work.Finish();
    Outcome(message, console::kExitFailure);
}

// The whole input, or the errno of what failed; memory that runs out is a read error too.
int ReadInput(console::InputFile& file, console::InputBuffer& into)
{
    try {
        return file.ReadAll(into, SIZE_MAX, console::ProcessorCount());
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

}  // namespace

void RunOdkaz(std::string_view host, const BookForms* forms)
{
    Odkaz& s = odkaz;
    // Start-up: the toolkit, then the linker, which starts silent and with the keyboard layer off.
    plinto::InitPlinto();
    InitOdkaz(s);
    plinto::Vypni_Zvuk();
    plinto::state.stav = false;

    plinto::Nastav();
    s.cesta = plinto::AnoNe2("Chcete vlozit do odkazu i cestu http?");
    s.VstupniSoubor = "h:\\www\\lesto\\odkazy.htm";
    s.VystupniSoubor = "h:\\tmp\\odkazy.htm";
    const std::string input = SettleFileName(1, "Zadejte jmeno a pripadne i cestu ke vstupnimu souboru:", s.VstupniSoubor);
    const std::string output = SettleFileName(2, "Zadejte jmeno a pripadne i cestu k vystupnimu souboru:", s.VystupniSoubor);

    Work work(forms == nullptr);
    console::InputBuffer page;
    {
        console::InputFile f;
        int error = f.Open(input);
        // The keys' own stream cannot be the page too: a terminal, or stdin in scripted mode.
        if (error == 0 && (f.IsTerminal() || f.IsSameFileAs(STDIN_FILENO))) error = EINVAL;
        if (error != 0) Fail(work, "Chyba pri otevreni souboru pro cteni.");
        if (ReadInput(f, page) != 0) Fail(work, "Chyba pri cteni ze souboru.");
    }
    work.StopIfInterrupted();
    // A page in a charset the conversion cannot read (UTF-16, KOI8-R) cannot be read either.
    const PageCharset charset = DetectPageCharset(page.bytes());
    if (!charset.Readable()) Fail(work, "Chyba pri cteni ze souboru.");

    console::OutputFile g;
    if (g.Create(output) != 0) Fail(work, "Chyba pri otevreni souboru pro zapis.");
    work.StopIfInterrupted();
    LoadInputInPlace(s, {page.data(), page.size()}, charset.charset);
    s.forms = forms;
    FileSink sink(g, page.size());
    work.Watch(&sink);
    WatchProgress(s, &work);
    ScreenDiagnostics diagnostics;
    LinkOutput out{sink, &diagnostics, BaseAddress(host), {}};
    ConvertLoaded(s, out, console::ProcessorCount());
    const int written = sink.Close();
    work.StopIfInterrupted();
    // A mapped page read as it was converted: one that changed meanwhile is not written.
    if (page.Verify() != 0) {
        g.Discard();
        Fail(work, "Chyba pri cteni ze souboru.");
    }
    const int error = written != 0 ? written : g.Commit();
    if (error != 0) {
        g.Discard();
        Fail(work, "Chyba pri zapisu do souboru.");
    }
    work.Finish();
    Outcome("Vsechno probehlo v poradku.", console::kExitSuccess);
}

}  // namespace citation
