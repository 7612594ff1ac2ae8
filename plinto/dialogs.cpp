// The yes/no question and the message box, both menus in the middle of the screen.
#include "plinto/dialogs.hpp"

#include "plinto/frames.hpp"
#include "plinto/menu.hpp"
#include "plinto/text/kamenicky.hpp"

namespace plinto {

bool AnoNe2(String255 text)
{
    if (text.length() < 3) text = "Souhlasíte?"_kam;
    Zacatek(text);
    Radek("Ne"_kam);
    Radek("Ano"_kam);
    return Menu3(0, 0, 1, true) == 2;
}

void Hlaseni(String255 s)
{
    Nastav();
    Zacatek(s);
    Radek("Stiskněte Enter pro pokračování..."_kam);
    Menu3(0, 0, 2, true);
}

}  // namespace plinto
