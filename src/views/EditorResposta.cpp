/*
 * Builds the editor for one checklist answer and chooses its controls by the question's Tipo:
 * "sim_nao" and "lista" get a grid of buttons, "foto" gets a button with a status line, and any
 * other type gets one text line. FResposta holds the answer as stored, starting from the
 * question's, and every change emits Alterada. Buttons mark the chosen value by colour. Typed text
 * for numbers and dates is turned into a stored form, which Valida checks. Choosing the photo is
 * left to whoever handles FotoPedida, which reports back through setFotoEscolhida.
 */
#include "views/EditorResposta.h"

#include "ui/AppStyle.h"
#include "ui/TvkButton.h"
#include "ui/TvkEdit.h"
#include "views/Rotulos.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int kAlturaToque = 48;
// Options fill rows of three: option 4 lands in row 1, column 1.
constexpr int kOpcoesPorLinha = 3;
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// A number typed with a decimal comma or point, kept with a point; empty when it is not a number.
QString NumeroGuardado(const QString& Texto)
{
    QString t = Texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Examples: "3,5" becomes "3.5" and "-12" stays; "1e3", "3." and "1.000,5" give an empty
    // answer.
    static const QRegularExpression numero(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    return numero.match(t).hasMatch() ? t : QString();
}

// A date typed as dd/MM/yyyy, kept as yyyy-MM-dd; empty when it is not a date.
QString DataGuardada(const QString& Texto)
{
    // The parse rejects impossible days, such as the 31st of a 30-day month, so they give an empty
    // answer.
    const QDate d = QDate::fromString(Texto.trimmed(), kFormatoData);
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

} // namespace

TEditorResposta::TEditorResposta(const TPerguntaOrdem& Pergunta, bool SomenteLeitura, QWidget* parent)
    : QWidget(parent), FPergunta(Pergunta), FSomenteLeitura(SomenteLeitura), FResposta(Pergunta.Resposta)
{
    setObjectName(QStringLiteral("EditorResposta"));
    const QString& tipo = Pergunta.Tipo;
    // Sim/Não/N/A are stored as "sim", "nao" and "na", whatever the labels say.
    if (tipo == QLatin1String("sim_nao"))
        CriarBotoes({QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("N/A")},
                    {QStringLiteral("sim"), QStringLiteral("nao"), QStringLiteral("na")});
    else if (tipo == QLatin1String("lista"))
        CriarBotoes(Pergunta.Opcoes, Pergunta.Opcoes);
    else if (tipo == QLatin1String("foto"))
        CriarFoto();
    else
        CriarLinha();
}

void TEditorResposta::CriarBotoes(const QStringList& Textos, const QStringList& Valores)
{
    FValores = Valores;
    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setSpacing(8);
    for (qsizetype i = 0; i < Textos.size(); ++i) {
        auto* botao = new TTvkButton(Textos.at(i), TButtonStyle::BotaoCinza, this);
        botao->setObjectName(QStringLiteral("sbtn_Resposta_%1").arg(i));
        botao->setFont(AppFont(15));
        botao->setMinimumHeight(kAlturaToque);
        botao->setEnabled(!FSomenteLeitura);
        const QString valor = Valores.at(i);
        connect(botao, &QAbstractButton::clicked, this, [this, valor] { Escolher(valor); });
        // Index i goes to row i / 3 and column i % 3.
        grade->addWidget(botao, int(i / kOpcoesPorLinha), int(i % kOpcoesPorLinha));
        FBotoes << botao;
    }
    MarcarBotoes();
}

void TEditorResposta::Escolher(const QString& Valor)
{
    // A second tap on the chosen answer takes it back.
    FResposta = FResposta == Valor ? QString() : Valor;
    MarcarBotoes();
    emit Alterada();
}

void TEditorResposta::MarcarBotoes()
{
    for (qsizetype i = 0; i < FBotoes.size(); ++i) {
        const bool marcado = FValores.at(i) == FResposta;
        TButtonStyle estilo = TButtonStyle::BotaoAzul;
        if (FPergunta.Tipo == QLatin1String("sim_nao"))
            estilo = i == 0 ? TButtonStyle::BotaoVerde : i == 1 ? TButtonStyle::BotaoVermelho : TButtonStyle::BotaoAzul;
        FBotoes.at(i)->setButtonStyle(marcado ? estilo : TButtonStyle::BotaoCinza);
        FBotoes.at(i)->setTextColor(marcado ? 0xFFFFFFFF : 0xFF3F3F3F);
        // Only colour shows the choice otherwise, so the description tells screen readers which
        // button is marked.
        FBotoes.at(i)->setAccessibleDescription(marcado ? QStringLiteral("marcada") : QString());
    }
}

void TEditorResposta::CriarLinha()
{
    const QString& tipo = FPergunta.Tipo;
    const QString dica = tipo == QLatin1String("numero") ? QStringLiteral("Número")
                         : tipo == QLatin1String("data") ? QStringLiteral("dd/mm/aaaa")
                                                         : QStringLiteral("Resposta");
    auto* caixa = new QWidget(this);
    caixa->setObjectName(QStringLiteral("lyt_Linha"));
    caixa->setStyleSheet(QStringLiteral("#lyt_Linha { background: white; border: 1px solid #C9C9C9; border-radius: 6px; }"));
    FLinha = new TTvkEdit(caixa, dica);
    FLinha->setObjectName(QStringLiteral("edt_Resposta"));
    // 40, leaving room for the box's margins of 2 above and below.
    FLinha->setMinimumHeight(kAlturaToque - 8);
    FLinha->setReadOnly(FSomenteLeitura);
    if (tipo == QLatin1String("numero"))
        FLinha->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    FLinha->setText(TextoDaResposta(FPergunta));
    auto* dentro = new QHBoxLayout(caixa);
    dentro->setContentsMargins(8, 2, 8, 2);
    dentro->addWidget(FLinha);
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(caixa);
    // textEdited fires only when the user types, so the setText above does not count as a change.
    connect(FLinha, &QLineEdit::textEdited, this, &TEditorResposta::LinhaEditada);
}

void TEditorResposta::LinhaEditada(const QString& Texto)
{
    const QString& tipo = FPergunta.Tipo;
    if (tipo == QLatin1String("numero"))
        FResposta = NumeroGuardado(Texto);
    else if (tipo == QLatin1String("data"))
        FResposta = DataGuardada(Texto);
    else
        FResposta = Texto;
    emit Alterada();
}

bool TEditorResposta::Valida() const
{
    // True for types without a line, for blank text, or when the text converted; "12a" in a number
    // field gives false.
    return !FLinha || FLinha->text().trimmed().isEmpty() || !FResposta.isEmpty();
}

void TEditorResposta::CriarFoto()
{
    auto* botao = new TTvkButton(QStringLiteral("📷 Escolher foto"), TButtonStyle::BotaoAzul, this);
    botao->setObjectName(QStringLiteral("sbtn_Foto"));
    botao->setFont(AppFont(15));
    botao->setMinimumHeight(kAlturaToque);
    botao->setEnabled(!FSomenteLeitura);
    // The first status comes from whether the stored question already has an answer.
    FSituacaoFoto = NovoRotulo(FPergunta.Respondida() ? QStringLiteral("Foto anexada") : QStringLiteral("Sem foto"), 14,
                               kCorValor, this);
    FSituacaoFoto->setObjectName(QStringLiteral("lbl_Foto"));
    // A long file name wraps instead of widening the card past the screen.
    FSituacaoFoto->setWordWrap(true);
    FSituacaoFoto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(10);
    linha->addWidget(botao);
    linha->addWidget(FSituacaoFoto, 1);
    connect(botao, &QAbstractButton::clicked, this, &TEditorResposta::FotoPedida);
}

void TEditorResposta::setFotoEscolhida(const QString& Descricao)
{
    if (FSituacaoFoto)
        FSituacaoFoto->setText(QStringLiteral("Foto escolhida: ") + Descricao);
    emit Alterada();
}
