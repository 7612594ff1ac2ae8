// odkaz: turns Bible citations in an HTML page into links.

#include "citation/driver.hpp"
#include "console/crt.hpp"
#include "console/platform_port.hpp"

int main(int argc, char** argv)
{
    auto port = console::MakePlatformPort();
    console::InstallPort(port.get());
    console::crt.arguments.assign(argv + 1, argv + argc);
    int status = 0;
    try {
        citation::RunOdkaz();
    } catch (const console::ProgramEnd& end) {
        status = end.exitStatus;
    }
    console::Present();
    port->shutdown();
    return status;
}
