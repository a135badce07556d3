#pragma once

#include <functional>

class QWidget;

// Asks "Descartar as alterações?" (Sim/Não) over the screen; descartar runs only on "Sim" and only
// while the screen still exists.
void PerguntarDescarte(QWidget* Tela, std::function<void()> Descartar);
