// The two ready-made dialogs built on the menu: a yes/no question and an acknowledged message.
#pragma once

#include "plinto/text/string255.hpp"

namespace plinto {

// Asks the question (Kamenický); true for "Ano", false for "Ne", which is offered first.
bool AnoNe2(String255 text);
// Shows the message (Kamenický) on a fresh screen and returns when the user confirms it.
void Hlaseni(String255 s);

}  // namespace plinto
