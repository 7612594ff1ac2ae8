// odkaz: turns Bible citations in an HTML page into links.
#include "citation/driver.hpp"

int main() { return 0; }
