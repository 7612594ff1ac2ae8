// The rules as they stood before the rule table, kept as an oracle for the differential tests.
#pragma once

#include "citation/core/link_writer.hpp"
#include "citation/core/odkaz.hpp"
#include "citation/core/parser.hpp"

namespace citation::legacy {

void ParseItem(Odkaz& s, LinkOutput& out, TokenTests tests);

}  // namespace citation::legacy
