// odkaz: turns Bible citations in an HTML page into links. With options (or more than two
// files) the command line, else the interactive program.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "citation/command_line/run.hpp"
#include "citation/core/address_template.hpp"
#include "citation/core/book_lookup.hpp"
#include "citation/driver.hpp"
#include "citation/environment.hpp"
#include "console/crt.hpp"
#include "console/exit_status.hpp"
#include "console/files.hpp"
#include "console/platform_port.hpp"

// Settles which of two front ends runs, then, for the interactive one, validates the host and book
// settings from the environment before any console port exists. A bad setting therefore ends the
// run with a message on stderr and no port to shut down.
int main(int argc, char** argv)
{
    console::EnsureStandardDescriptors();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (citation::command_line::CommandLineWanted(arguments)) return citation::command_line::RunCommandLine(arguments);

    const std::string_view host = citation::HostFromEnvironment();
    if (!citation::IsAddressText(host)) {
        std::fprintf(stderr, "odkaz: ODKAZ_HOST: '%s' cannot stand in an address as it is\n", std::string(host).c_str());
        return console::kExitUsage;
    }
    // Owns the forms for the whole interactive run, since RunOdkaz gets only the raw pointer.
    std::shared_ptr<const citation::BookForms> forms;
    try {
        forms = citation::BookFormsFor(citation::BooksFromEnvironment("table"), {}, false);
    } catch (const citation::BookFormsError& e) {
        std::fprintf(stderr, "odkaz: ODKAZ_BOOKS: %s\n", e.what());
        return 2;
    }
    auto port = console::MakePlatformPort();
    // Only a raw pointer is handed over; the local port keeps ownership until main returns.
    console::InstallPort(port.get());
    console::crt.arguments = arguments;
    int status = 0;
    // ProgramEnd is caught here so that Present and shutdown still run; a plain return leaves
    // status 0.
    try {
        citation::RunOdkaz(host, forms.get());
    } catch (const console::ProgramEnd& end) {
        status = end.exitStatus;
    }
    console::Present();
    port->shutdown();
    return status;
}
