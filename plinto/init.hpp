// The toolkit's initialisation, the first call of a program that uses the toolkit.
#pragma once

namespace plinto {

// Colours found at start, defaults, mouse reset.
void InitPlinto();

}  // namespace plinto
