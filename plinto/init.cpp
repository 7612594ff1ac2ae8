// The toolkit's initialisation: it gives the shared state its start values and resets the
// pieces that keep their own (line editor, mouse, sound).
#include "plinto/init.hpp"

#include "console/crt.hpp"
#include "plinto/line_editor.hpp"
#include "plinto/mouse.hpp"
#include "plinto/sound_wait.hpp"
#include "plinto/state.hpp"

namespace plinto {

void InitPlinto()
{
    // Read before the text colour is changed below: Konec puts these colours back.
    state.stand = console::crt.TextAttr;
    state.cskod = 1;
    state.stav = true;
    state.vrat = false;
    state.pamatuj = 0;
    NastavTajnyZnak('*');
    NastavCekani(0);
    Zapni_Zvuk();
    console::TextColor(14);
    // Mouse reset. Whether a mouse answered is not examined: without one, every status reading
    // reports no button.
    ResetMouse();
}

}  // namespace plinto
