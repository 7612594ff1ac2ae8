// Start-up in its fixed order, the file names, loading, the item loop and the tail, and the
// outcome. The output reaches its name only when everything was written: a failed run leaves the
// old target and the input as they were.
#include "citation/driver.hpp"

#include <string>
#include <utility>
#include <vector>

#include "citation/core/conversion.hpp"
#include "citation/core/odkaz.hpp"
#include "citation/file_sink.hpp"
#include "console/crt.hpp"
#include "console/exit_status.hpp"
#include "console/files.hpp"
#include "console/screen_text.hpp"
#include "plinto/dialogs.hpp"
#include "plinto/frames.hpp"
#include "plinto/init.hpp"
#include "plinto/line_editor.hpp"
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

[[noreturn]] void Fail(String255 message)
{
    plinto::Hlaseni(message);
    plinto::Konec(console::kExitFailure);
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

    std::vector<std::uint8_t> bytes;
    {
        console::InputFile f;
        if (f.Open(input) != 0) Fail("Chyba pri otevreni souboru pro cteni.");
        if (f.ReadAll(bytes) != 0) {
            f.Close();
            Fail("Chyba pri cteni ze souboru.");
        }
    }

    console::OutputFile g;
    if (g.Create(output) != 0) Fail("Chyba pri otevreni souboru pro zapis.");
    LoadInput(s, std::move(bytes));
    s.forms = forms;
    FileSink sink(g);
    ScreenDiagnostics diagnostics;
    LinkOutput out{sink, &diagnostics, BaseAddress(host), {}};
    Preved(s, out);
    const int error = sink.error() != 0 ? sink.error() : g.Commit();
    if (error != 0) {
        g.Discard();
        Fail("Chyba pri zapisu do souboru.");
    }
    plinto::Hlaseni("Vsechno probehlo v poradku.");
    plinto::Konec(console::kExitSuccess);
}

}  // namespace citation
