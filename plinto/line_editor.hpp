// The one-line text editor of the toolkit: a framed field in the middle of the screen with the
// prompt on its top edge, insert and overwrite modes, a number filter, hidden input and a help
// screen on F1.
#pragma once

#include <cstdint>

#include "plinto/text/string255.hpp"

namespace plinto {

// Asks for one line of text. zprava is the prompt (Kamenický, at most 78 characters are used);
// the field is as wide as the prompt and holds at most one character less. On entry text is the
// initial text, cut to fit the field; on return (Enter or Esc) it holds the edited text and the
// screen is cleared to the toolkit's standard colours.
void CtiString3(String255 zprava, bool PouzeCisla, bool Tajne, String255& text);

// Sets the echo character of hidden input (TajnyZnak); the next redraw of a hidden field uses it.
void NastavTajnyZnak(std::uint8_t znak);

// The editor's help screen on F1: shown on a cleared screen until a key or a mouse button, then
// the screen is cleared again. The caller redraws its field.
void LineEditorHelp();

}  // namespace plinto
