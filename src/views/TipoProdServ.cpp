/*
 * Sets a label's text and palette colour for a catalogue kind. The kind is compared in lower case.
 */
#include "views/TipoProdServ.h"

#include "views/Rotulos.h"

#include <QLabel>

bool MostrarTipo(QLabel* Rotulo, const QString& Tipo)
{
    const QString tipo = Tipo.toLower();
    if (tipo == QLatin1String("produto")) {
        Rotulo->setText(QStringLiteral("Produto - 📦"));
        Colorir(Rotulo, 0xFFD6951A);
        return true;
    }
    if (tipo == QLatin1String("servico")) {
        Rotulo->setText(QStringLiteral("Serviço - 🛠️"));
        Colorir(Rotulo, 0xFF411AD6);
        return true;
    }
    // For an unknown kind, both the text and the colour stay as they were, so the caller decides
    // what to show.
    return false;
}
