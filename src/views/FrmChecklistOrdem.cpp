/*
 * Shows and edits an order's checklist. Abrir records the order and whether it is closed, then
 * Carregar rebuilds the list. The list is either the template picker, when the order has none, or
 * one card per question with a TEditorResposta. FCartoes holds each card's question, editor,
 * background and pending photo, in list order. AtualizarProgresso recounts answers and repaints
 * highlights whenever an editor changes. Salvar validates every card before writing only changed
 * answers or chosen photos, then closes with mrOk. Voltar closes with mrCancel, asking first when
 * TemAlteracoes finds unsaved work.
 */
#include "views/FrmChecklistOrdem.h"

#include "controllers/ChecklistController.h"
#include "documentos/FotoAnexo.h"
#include "ui/AppStyle.h"
#include "ui/BackgroundTask.h"
#include "ui/Dialogs.h"
#include "ui/OpenFileDialog.h"
#include "ui/ShowMessage.h"
#include "ui/TvkButton.h"
#include "ui/TvkRectangle.h"
#include "views/AnexoConteudo.h"
#include "ui/ModalResult.h"
#include "views/BarraLista.h"
#include "views/BotaoImagem.h"
#include "views/CardScrollBox.h"
#include "views/DescartarAlteracoes.h"
#include "views/EditorResposta.h"
#include "views/EstiloLista.h"
#include "views/FundoCartao.h"
#include "views/Rotulos.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr QRgb kCorObrigatorio = 0xFFDC3545;
constexpr QRgb kCorDestaque = 0xFFFDECEE;
const QString kFiltroFoto = QStringLiteral("Imagens|*.jpg;*.jpeg;*.png");

// Upper-casing makes the status test case-insensitive: "Concluida" becomes "CONCLUIDA" and counts
// as closed.
QString Status(const QString& Status)
{
    return Status.toUpper();
}

} // namespace

TFrmChecklistOrdem::TFrmChecklistOrdem(QWidget* parent) : TTvkForm(parent)
{
    setObjectName(QStringLiteral("FrmChecklistOrdem"));
    setWindowTitle(QStringLiteral("Checklist"));
    auto* barra = new TBarraLista(this);
    connect(barra->BotaoVoltar(QStringLiteral("img_voltar"), QStringLiteral("sbtn_voltar")), &QAbstractButton::clicked,
            this, &TFrmChecklistOrdem::Voltar);
    barra->TituloAEsquerda(QStringLiteral("lbl_Titulo"), QStringLiteral("☑ Checklist"));

    auto* cabecalho = new QWidget(this);
    cabecalho->setObjectName(QStringLiteral("lyt_Cabecalho"));
    FModelo = NovoRotulo(QString(), 16, kCorValor, cabecalho, true);
    FModelo->setObjectName(QStringLiteral("lbl_Modelo"));
    FModelo->setWordWrap(true);
    FProgresso = NovoRotulo(QString(), 15, kCorLegenda, cabecalho, true);
    FProgresso->setObjectName(QStringLiteral("lbl_Progresso"));
    auto* colunaCabecalho = new QVBoxLayout(cabecalho);
    colunaCabecalho->setContentsMargins(12, 8, 12, 4);
    colunaCabecalho->setSpacing(2);
    colunaCabecalho->addWidget(FModelo);
    colunaCabecalho->addWidget(FProgresso);

    FLista = new TCardScrollBox(0, this);
    FLista->setObjectName(QStringLiteral("ScrollBoxChecklist"));
    EstilizarRolagem(FLista);

    FSalvar = new TTvkButton(QStringLiteral("Salvar"), TButtonStyle::BotaoVerde, this);
    FSalvar->setObjectName(QStringLiteral("sbtn_Salvar"));
    FSalvar->setFont(AppFont(16));
    FSalvar->setFixedHeight(50);
    connect(FSalvar, &QAbstractButton::clicked, this, &TFrmChecklistOrdem::Salvar);

    auto* tela = new QVBoxLayout(this);
    tela->setContentsMargins(0, 0, 0, 0);
    tela->setSpacing(0);
    tela->addWidget(barra);
    tela->addWidget(cabecalho);
    tela->addWidget(FLista, 1);
    auto* rodape = new QVBoxLayout;
    rodape->setContentsMargins(10, 6, 10, 10);
    rodape->addWidget(FSalvar);
    tela->addLayout(rodape);
}

void TFrmChecklistOrdem::Abrir(const QString& OrdemUUID, const QString& Status, bool Destacar, int DestacarItem)
{
    FOrdemUUID = OrdemUUID;
    // The leading :: is needed because the parameter named Status hides the helper function of the
    // same name.
    FEncerrada = ::Status(Status) == QLatin1String("CONCLUIDA") || ::Status(Status) == QLatin1String("CANCELADA");
    FDestacar = Destacar;
    FDestacarItem = DestacarItem;
    RunShowingErrors([this] { Carregar(); });
}

void TFrmChecklistOrdem::Carregar()
{
    // FCartoes is emptied together with the list so its indices keep matching the cards built
    // below.
    FLista->RemoverFrames(-1);
    FCartoes.clear();
    const int modelo = TChecklistController::ModeloDaOrdem(FOrdemUUID);
    // A template id of 0 means the order has no checklist yet, so the picker is shown instead of
    // questions.
    if (modelo == 0) {
        MostrarModelos();
        return;
    }
    FModelo->setText(TChecklistController::NomeDoModelo(modelo));
    FLista->BeginUpdate();
    const QList<TPerguntaOrdem> perguntas = TChecklistController::Checklist(FOrdemUUID);
    for (qsizetype i = 0; i < perguntas.size(); ++i)
        AdicionarCartao(perguntas.at(i), int(i + 1));
    FLista->EndUpdate();
    // A concluded or cancelled order gets no Salvar button. Its editors are also built read-only
    // through FEncerrada.
    FSalvar->setVisible(!FEncerrada);
    AtualizarProgresso();
    for (const TCartao& c : std::as_const(FCartoes)) {
        if (c.Pergunta.Id == FDestacarItem) {
            QWidget* cartao = c.Fundo->parentWidget();
            // The guarded pointer turns the queued scroll into a no-op if the card was deleted by
            // a reload before the call runs.
            QPointer<QWidget> alvo(cartao);
            // Once laid out, the list starts at the item the technician is sent to.
            QMetaObject::invokeMethod(
                this, [this, alvo] { if (alvo) FLista->ensureWidgetVisible(alvo, 0, 0); }, Qt::QueuedConnection);
        }
    }
}

void TFrmChecklistOrdem::MostrarModelos()
{
    FSalvar->hide();
    FProgresso->clear();
    // A closed order is offered no templates, so only the plain "no checklist" message is shown.
    const QList<TModeloChecklist> modelos = FEncerrada ? QList<TModeloChecklist>()
                                                       : TChecklistController::ModelosAtivos(Empresa_id());
    FModelo->setText(modelos.isEmpty() ? QStringLiteral("Esta ordem não tem checklist.")
                                       : QStringLiteral("Esta ordem não tem checklist. Escolha um modelo:"));
    for (const TModeloChecklist& m : modelos) {
        auto* botao = new TTvkButton(m.Nome, TButtonStyle::BotaoAzul);
        botao->setObjectName(QStringLiteral("sbtn_Modelo_%1").arg(m.Id));
        botao->setFont(AppFont(15));
        botao->setFixedHeight(52);
        const int id = m.Id;
        // Choosing a template stores it on the order and reloads. Carregar then finds a nonzero
        // template and builds the question cards.
        connect(botao, &QAbstractButton::clicked, this, [this, id] {
            RunShowingErrors([this, id] {
                TChecklistController::DefinirModelo(FOrdemUUID, id);
                Carregar();
            });
        });
        FLista->AdicionarCard(botao);
    }
}

void TFrmChecklistOrdem::AdicionarCartao(const TPerguntaOrdem& Pergunta, int Numero)
{
    auto* cartao = new QWidget;
    cartao->setObjectName(QStringLiteral("Cartao_%1").arg(Pergunta.Id));
    const auto [conteudo, coluna] = NovoCorpoCartao(cartao, 8);
    auto* titulo = NovoRotulo(QStringLiteral("%1. %2").arg(Numero).arg(Pergunta.Texto), 15, kCorValor, conteudo, true);
    titulo->setObjectName(QStringLiteral("lbl_Pergunta"));
    titulo->setWordWrap(true);
    coluna->addWidget(titulo);
    if (Pergunta.Obrigatorio) {
        auto* obrigatorio = NovoRotulo(QStringLiteral("Obrigatório"), 12, kCorObrigatorio, conteudo, true);
        obrigatorio->setObjectName(QStringLiteral("lbl_Obrigatorio"));
        coluna->addWidget(obrigatorio);
    }
    auto* editor = new TEditorResposta(Pergunta, FEncerrada, conteudo);
    coluna->addWidget(editor);
    // The card's position in FCartoes is captured instead of a pointer, because later appends may
    // move the list's elements.
    const int indice = int(FCartoes.size());
    // Fundo may be null if the card body's parent is not a TTvkRectangle. AtualizarProgresso
    // checks for that before painting.
    FCartoes.append({Pergunta, editor, qobject_cast<TTvkRectangle*>(conteudo->parentWidget()), {}});
    connect(editor, &TEditorResposta::Alterada, this, &TFrmChecklistOrdem::AtualizarProgresso);
    connect(editor, &TEditorResposta::FotoPedida, this, [this, indice] { EscolherFoto(indice); });
    FLista->AdicionarCard(cartao);
}

void TFrmChecklistOrdem::AtualizarProgresso()
{
    int respondidas = 0;
    for (const TCartao& c : std::as_const(FCartoes)) {
        // An answer made only of whitespace does not count. A chosen photo counts even when the
        // text is empty.
        const bool respondida = !c.Editor->Resposta().trimmed().isEmpty() || !c.Foto.isEmpty();
        respondidas += respondida ? 1 : 0;
        // Highlighting applies only in the mode Abrir set for a refused conclusion. Each required,
        // unanswered card gets a pink fill with a 2-pixel red border; every other card gets the
        // neutral colours back.
        const bool destacar = FDestacar && c.Pergunta.Obrigatorio && !respondida;
        if (c.Fundo) {
            c.Fundo->setFill(destacar ? kCorDestaque : 0xFFF5F5F5);
            c.Fundo->setStroke(destacar ? kCorObrigatorio : 0xFFFFFFFF, destacar ? 2 : 1);
        }
    }
    // With 12 cards of which 7 are answered, this reads "7 de 12 respondidas".
    FProgresso->setText(QStringLiteral("%1 de %2 respondidas").arg(respondidas).arg(FCartoes.size()));
}

void TFrmChecklistOrdem::EscolherFoto(int Indice)
{
    // The file dialog and the background load can finish after the form is gone. Every callback
    // checks this guarded pointer first.
    QPointer<TFrmChecklistOrdem> self(this);
    AbrirArquivo(this, kFiltroFoto, [self, Indice](const QString& arquivo) {
        // An empty path means the dialog was cancelled.
        if (!self || arquivo.isEmpty())
            return;
        // A non-empty string from RecusaArquivoNaoComum is the reason the file is refused, and it
        // is shown to the user as is.
        const QString recusa = RecusaArquivoNaoComum(arquivo);
        if (!recusa.isEmpty()) {
            ShowMessageDialog(recusa, mtWarning, mbOK);
            return;
        }
        RunWithLoading<TConteudoAnexo>(
            self, QStringLiteral("Carregando foto..."),
            [arquivo] {
                TConteudoAnexo conteudo;
                // PrepararFoto runs only when the file was read. The decode check runs only when
                // no error was recorded yet, so the first error is the one shown.
                if (LerArquivo(arquivo, conteudo.bytes, conteudo.erro))
                    conteudo.bytes = PrepararFoto(conteudo.bytes);
                if (conteudo.erro.isEmpty() && LerImagem(conteudo.bytes).isNull())
                    conteudo.erro = QStringLiteral("O arquivo escolhido não é uma imagem.");
                return conteudo;
            },
            [self, Indice, arquivo](TConteudoAnexo conteudo) {
                // The index is checked against the current card count, since a reload may have
                // rebuilt a shorter list meanwhile.
                if (!self || Indice >= self->FCartoes.size())
                    return;
                if (!conteudo.erro.isEmpty()) {
                    ShowMessageDialog(conteudo.erro, mtWarning, mbOK);
                    return;
                }
                TCartao& cartao = self->FCartoes[Indice];
                // The photo is kept only in memory until Salvar. The editor shows just the file
                // name.
                cartao.Foto = conteudo.bytes;
                cartao.Editor->setFotoEscolhida(QFileInfo(arquivo).fileName());
            });
    });
}

bool TFrmChecklistOrdem::TemAlteracoes() const
{
    for (const TCartao& c : FCartoes)
        if (!c.Foto.isEmpty() || c.Editor->Resposta().trimmed() != c.Pergunta.Resposta.trimmed())
            return true;
    return false;
}

void TFrmChecklistOrdem::Salvar()
{
    for (const TCartao& c : std::as_const(FCartoes)) {
        // Validation runs over every card before anything is written. The first invalid answer is
        // named, and nothing is saved.
        if (!c.Editor->Valida()) {
            ShowMessageDialog(QStringLiteral("Resposta inválida em «%1».").arg(c.Pergunta.Texto), mtWarning, mbOK);
            return;
        }
    }
    RunShowingErrors([this] {
        for (TCartao& c : FCartoes) {
            // A chosen photo takes precedence: the card is saved through ResponderComFoto, and its
            // text is not sent separately. The text is sent only when its trimmed form differs
            // from the stored answer, and it is sent untrimmed.
            if (!c.Foto.isEmpty())
                TChecklistController::ResponderComFoto(FOrdemUUID, c.Pergunta.Id, c.Pergunta.Texto, c.Foto);
            else if (c.Editor->Resposta().trimmed() != c.Pergunta.Resposta.trimmed())
                TChecklistController::Responder(FOrdemUUID, c.Pergunta.Id, c.Editor->Resposta());
        }
        // The form closes with mrOk only after the loop has gone through every card.
        setModalResult(mrOk);
    });
}

void TFrmChecklistOrdem::Voltar()
{
    // The discard question closes the form with mrCancel only if the user confirms. Otherwise the
    // form stays open with its edits.
    if (TemAlteracoes())
        PerguntarDescarte(this, [this] { setModalResult(mrCancel); });
    else
        setModalResult(mrCancel);
}
