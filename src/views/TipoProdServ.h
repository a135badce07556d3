#pragma once

#include <QString>

class QLabel;

// How the kind of a catalogue entry or order item is shown: "Produto - 📦" in FFD6951A for
// "produto", "Serviço - 🛠️" in FF411AD6 for "servico" (either case). Any other kind leaves the
// label as it is; returns whether it was a known kind.
bool MostrarTipo(QLabel* Rotulo, const QString& Tipo);
