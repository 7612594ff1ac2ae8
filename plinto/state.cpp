// The toolkit's one shared state.
#include "plinto/state.hpp"

namespace plinto {

Plinto state;

}  // namespace plinto
