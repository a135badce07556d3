/*
 * Builds the synchronisation summary panel once and refills it on each Mostrar. It holds a grid of
 * sent and received counts per record type and a scrolling list of pending lines, which is emptied
 * and rebuilt on every call. Count cells are found again by object name: a fixed prefix plus the
 * row's caption. The close button hides the panel and then emits Fechado.
 */
#include "views/PainelResumoSinc.h"

#include "sync/ResumoSincronizacao.h"
#include "ui/AppStyle.h"
#include "ui/TvkButton.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct TLinhaContagem {
    TTipoRegistroSinc Tipo;
    const char* Rotulo;
};

// The grid rows follow this table's order. Each caption also names its two count cells, for
// example "lbl_Enviados_Ordens" and "lbl_Recebidos_Ordens".
constexpr TLinhaContagem kLinhas[] = {{TTipoRegistroSinc::Ordem, "Ordens"},
                                      {TTipoRegistroSinc::Item, "Itens"},
                                      {TTipoRegistroSinc::Anexo, "Anexos"},
                                      {TTipoRegistroSinc::Cliente, "Clientes"}};

} // namespace

TPainelResumoSinc::TPainelResumoSinc(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("lyt_Resumo"));
    // A plain QWidget subclass paints a style-sheet background only with WA_StyledBackground. The
    // #lyt_Resumo selector keeps the border on the panel alone, while the QLabel rule colours
    // every label inside it.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#lyt_Resumo { background: white; border: 1px solid #D5DEE8; border-radius: 8px; }"
                                 "QLabel { color: #2166A9; }"));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(14, 12, 14, 12);
    coluna->setSpacing(8);
    coluna->addWidget(
        NovoTexto(QStringLiteral("lbl_TituloResumo"), QStringLiteral("Resumo da sincronização"), 17, true));

    FContagens = new QGridLayout;
    FContagens->setHorizontalSpacing(12);
    FContagens->setVerticalSpacing(4);
    // Row 0 carries the two column headers and leaves column 0 empty; the type rows start at 1.
    // Column 0 takes the stretch, so the numbers sit at the right.
    FContagens->addWidget(NovoTexto(QString(), QStringLiteral("Enviados"), 13, true), 0, 1, Qt::AlignRight);
    FContagens->addWidget(NovoTexto(QString(), QStringLiteral("Recebidos"), 13, true), 0, 2, Qt::AlignRight);
    int linha = 1;
    for (const TLinhaContagem& l : kLinhas) {
        const QString rotulo = QString::fromUtf8(l.Rotulo);
        FContagens->addWidget(NovoTexto(QString(), rotulo, 15), linha, 0);
        // Count cells start with no text until Mostrar fills them.
        FContagens->addWidget(NovoTexto(QStringLiteral("lbl_Enviados_") + rotulo, QString(), 15), linha, 1,
                              Qt::AlignRight);
        FContagens->addWidget(NovoTexto(QStringLiteral("lbl_Recebidos_") + rotulo, QString(), 15), linha, 2,
                              Qt::AlignRight);
        ++linha;
    }
    FContagens->setColumnStretch(0, 1);
    coluna->addLayout(FContagens);

    coluna->addWidget(
        NovoTexto(QStringLiteral("lbl_TituloPendencias"), QStringLiteral("Pendências e conflitos"), 15, true));
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("vsb_Pendencias"));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FListaPendencias = new QWidget;
    FListaPendencias->setObjectName(QStringLiteral("lyt_Pendencias"));
    FListaPendencias->setStyleSheet(QStringLiteral("background: white;"));
    FLinhasPendencias = new QVBoxLayout(FListaPendencias);
    FLinhasPendencias->setContentsMargins(0, 0, 0, 0);
    FLinhasPendencias->setSpacing(6);
    rolagem->setWidget(FListaPendencias);
    coluna->addWidget(rolagem, 1);

    btn_FecharResumo = new TTvkButton(QStringLiteral("Fechar resumo"), TButtonStyle::BotaoAzul, this);
    btn_FecharResumo->setObjectName(QStringLiteral("btn_FecharResumo"));
    btn_FecharResumo->setFixedHeight(40);
    // Hiding comes before the signal, so a slot on Fechado already sees the panel hidden.
    connect(btn_FecharResumo, &QAbstractButton::clicked, this, [this] {
        hide();
        emit Fechado();
    });
    coluna->addWidget(btn_FecharResumo);
}

QLabel* TPainelResumoSinc::NovoTexto(const QString& Nome, const QString& Texto, int Tamanho, bool Negrito)
{
    auto* label = new QLabel(Texto, this);
    label->setTextFormat(Qt::PlainText);
    // Headers and captions are never looked up, so they pass an empty name and keep Qt's default.
    if (!Nome.isEmpty())
        label->setObjectName(Nome);
    label->setFont(AppFont(Tamanho, Negrito ? QFont::Bold : QFont::Normal));
    return label;
}

void TPainelResumoSinc::Mostrar(const TResumoSincronizacao& Resumo)
{
    for (const TLinhaContagem& l : kLinhas) {
        const QString rotulo = QString::fromUtf8(l.Rotulo);
        // findChild searches all descendants. Each row's cells exist from the constructor, since
        // both loops walk the same table.
        findChild<QLabel*>(QStringLiteral("lbl_Enviados_") + rotulo)->setNum(Resumo.Contagem(l.Tipo).Enviados);
        findChild<QLabel*>(QStringLiteral("lbl_Recebidos_") + rotulo)->setNum(Resumo.Contagem(l.Tipo).Recebidos);
    }

    // Removes the previous call's lines and its trailing stretch; without this, each call would
    // stack new lines and stretches under the old ones. The stretch item has no widget, and
    // deleting its null pointer does nothing.
    while (QLayoutItem* item = FLinhasPendencias->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // A run that stopped says so above what still waits, in the list, where a long reason can scroll.
    if (!Resumo.Concluida()) {
        auto* naoTerminou = new QLabel(Resumo.TextoInterrupcao(), FListaPendencias);
        naoTerminou->setTextFormat(Qt::PlainText);
        naoTerminou->setObjectName(QStringLiteral("lbl_SincNaoTerminou"));
        naoTerminou->setWordWrap(true);
        naoTerminou->setFont(AppFont(14, QFont::Bold));
        naoTerminou->setStyleSheet(QStringLiteral("color: #DC3545;"));
        FLinhasPendencias->addWidget(naoTerminou);
    }
    QStringList linhas = Resumo.Linhas();
    // An empty list still gets one line, whose text depends on whether the run finished.
    if (linhas.isEmpty())
        linhas << (Resumo.Concluida() ? QStringLiteral("Nenhuma: tudo foi sincronizado.")
                                      : QStringLiteral("Nenhuma alteração aguardando envio."));
    for (const QString& texto : std::as_const(linhas)) {
        auto* label = new QLabel(texto, FListaPendencias);
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(QStringLiteral("lbl_Pendencia"));
        label->setWordWrap(true);
        label->setFont(AppFont(13));
        label->setStyleSheet(QStringLiteral("color: #333333;"));
        FLinhasPendencias->addWidget(label);
    }
    // The trailing stretch keeps the lines at the top when there are too few to fill the view.
    FLinhasPendencias->addStretch();
    show();
}
