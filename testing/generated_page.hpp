// Random pages for the property tests: citations, numbers, markup, entities, Czech words and
// stray bytes, in Windows-1250 or (declared) UTF-8.
#pragma once

#include <random>
#include <string>

namespace citation::testing {

// A page of up to 120 pieces drawn from rng; otherForms adds the forms of the families beyond the
// house table and their parts ("1.Kor", "Píseň", "Jan") to the books it cites.
std::string GeneratePage(std::mt19937& rng, bool utf8, bool otherForms = false);

}  // namespace citation::testing
