/*
 * Loads the lists' compiled-in resources once per process and gives a scroll area a narrow
 * vertical bar styled by a stylesheet.
 */
#include "views/EstiloLista.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

// Q_INIT_RESOURCE must be used outside any namespace.
static void IniciarRecursos()
{
    Q_INIT_RESOURCE(cadastros);
}

void CarregarImagensDasListas()
{
    // The static's initialiser runs IniciarRecursos only on the first call, so later calls do
    // nothing. The comma operator yields true to give the static a value.
    static const bool carregadas = (IniciarRecursos(), true);
    Q_UNUSED(carregadas);
}

void EstilizarRolagem(QAbstractScrollArea* Area)
{
    Area->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 2px 1px 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(7, 65, 122, 0.28); border-radius: 2px; min-height: 32px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
}
