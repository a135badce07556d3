#include "views/EstiloLista.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QListView>
#include <QScrollBar>

// Q_INIT_RESOURCE must be used outside any namespace.
static void IniciarRecursos()
{
    Q_INIT_RESOURCE(cadastros);
}

void CarregarImagensDasListas()
{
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

void EstilizarCombo(QComboBox* Combo)
{
    CarregarImagensDasListas();
    Combo->setView(new QListView(Combo));
    Combo->setStyleSheet(QStringLiteral(R"(
QComboBox { background: transparent; border: none; color: #1A80D6; padding-left: 8px; }
QComboBox::drop-down { border: none; width: 20px; }
QComboBox::down-arrow { image: url(:/icons/lista-seta.svg); width: 12px; height: 12px; }
QComboBox QAbstractItemView { background: #FFFFFF; color: #07417A; border: 1px solid #E7E5E5;
                              selection-background-color: #F4F6FC; selection-color: #1A80D6; outline: 0; }
QComboBox QAbstractItemView::item { min-height: 32px; padding-left: 8px; }
)"));
}
