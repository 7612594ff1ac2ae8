// The toolkit's one shared state and the initialisation that gives it its start values.
#include "plinto/state.hpp"

#include "plinto/line_editor.hpp"
#include "plinto/mouse.hpp"
#include "plinto/sound_wait.hpp"

namespace plinto {

Plinto state;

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
