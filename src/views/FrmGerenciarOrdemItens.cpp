/*
 * Builds and runs the editor for one service-order item: a product or service picked from the
 * catalogue list, a quantity typed or stepped by one, and the unit value and total shown beside
 * them. The setters keep each field and its label in step, and setOrdem_Item_Quantidade recomputes
 * the total from whatever unit value is stored at that moment. On show, FormShow loads the item
 * when viewing or changing it and records the product and quantity it opened with, which
 * TemAlteracoes compares against when leaving. Typed quantities pass through
 * AplicarQuantidadeDigitada on Enter, Tab, focus loss, stepping and saving, and Salvar then
 * inserts or updates through the controller before closing with OK.
 */
#include "views/FrmGerenciarOrdemItens.h"

#include "controllers/OrdemServicoItensController.h"
#include "ui/AppStyle.h"
#include "ui/Dialogs.h"
#include "ui/FormatoNumero.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkEdit.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "ui/ValidadorQuantidade.h"
#include "views/BarraLista.h"
#include "views/BotaoImagem.h"
#include "views/DescartarAlteracoes.h"
#include "views/FrmListarProdutosServicos.h"
#include "views/Rotulos.h"
#include "views/TipoProdServ.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

// A QPointer, so it reads null once the form it points to has been destroyed.
QPointer<TFrmGerenciarOrdemItens> FrmGerenciarOrdemItens;

namespace {

// Colour of the two large value labels built by LinhaDeValor.
constexpr QRgb kCorValorDestaque = 0xFF077A1F;
// Shown in lblDescricao whenever the description is empty, both at start and after
// setProdServ_Descricao receives an empty string.
const QString kPromptProduto = QStringLiteral("pesquise pelo Produto/Serviço");

// A caption label that carries the given object name.
QLabel* Legenda(const QString& Nome, const QString& Texto, QWidget* parent)
{
    QLabel* legenda = NovoRotulo(Texto, 14, kCorLegenda, parent, true);
    legenda->setObjectName(Nome);
    return legenda;
}

// An empty strip of fixed height; callers install their own layout in it.
QWidget* Faixa(const QString& Nome, int Altura, QWidget* parent)
{
    auto* faixa = new QWidget(parent);
    faixa->setObjectName(Nome);
    faixa->setFixedHeight(Altura);
    return faixa;
}

// A caption and, in a rounded grey box, a value shown large and green.
QLabel* LinhaDeValor(QWidget* Faixa, const QString& NomeLegenda, const QString& Legenda_, const QString& NomeCaixa,
                     const QString& NomeValor)
{
    auto* linha = new QHBoxLayout(Faixa);
    linha->setContentsMargins(0, 0, 0, 0);
    QLabel* legenda = Legenda(NomeLegenda, Legenda_, Faixa);
    legenda->setFixedWidth(140);
    auto* caixa = new TTvkRectangle(Faixa, 0xFFF3F3F3);
    caixa->setObjectName(NomeCaixa);
    caixa->setCornerRadius(15);
    caixa->setHitTest(false);
    // The value reads "Pendente" until a setter writes a number: the constructor's
    // setOrdem_Item_Quantidade(1) overwrites the total at once, but the unit value keeps this text
    // until setProdServ_ValorUnit runs.
    QLabel* valor = NovoRotulo(QStringLiteral("Pendente"), 16, kCorValorDestaque, caixa, true);
    valor->setObjectName(NomeValor);
    valor->setAlignment(Qt::AlignCenter);
    auto* dentro = new QHBoxLayout(caixa);
    dentro->setContentsMargins(8, 0, 8, 0);
    dentro->addWidget(valor);
    linha->addWidget(legenda);
    // Stretch 1 lets the box take all the width left after the 140-pixel caption.
    linha->addWidget(caixa, 1);
    return valor;
}

// Every action button gets the same fixed 150 by 50 size.
QAbstractButton* BotaoAcao(const QString& Nome, const QString& Texto, TButtonStyle Estilo, QWidget* parent)
{
    auto* botao = new TTvkButton(Texto, Estilo, parent);
    botao->setObjectName(Nome);
    botao->setFixedSize(150, 50);
    return botao;
}

} // namespace

TFrmGerenciarOrdemItens::TFrmGerenciarOrdemItens(QWidget* parent) : TTvkForm(parent)
{
    setObjectName(QStringLiteral("FrmGerenciarOrdemItens"));
    setWindowTitle(QStringLiteral("Gerenciar Ordem de Serviço"));
    auto* tela = new QWidget(this);
    tela->setObjectName(QStringLiteral("lyt_Tela"));
    // The form itself only holds the screen widget; everything else hangs from tela.
    auto* formulario = new QVBoxLayout(this);
    formulario->setContentsMargins(0, 0, 0, 0);
    formulario->addWidget(tela);

    auto* barra = new TBarraLista(tela);
    barra->TituloCentralizado(QStringLiteral("Label1"), QStringLiteral("Gerenciar Ordem de Serviço"));
    connect(barra->BotaoVoltar(QStringLiteral("img_voltar"), QStringLiteral("sbtn_voltar")), &QAbstractButton::clicked,
            this, &TFrmGerenciarOrdemItens::sbtn_voltarClick);

    auto* ferramentas = new QWidget(tela);
    ferramentas->setObjectName(QStringLiteral("lyt_tools"));
    // The fixed strips inside add up to 98 + 30 + 57 + 30 + 50 = 265 pixels, so within 375 minus
    // the 10-pixel margins the stretch and spacing share the remaining 90, which keeps the action
    // row at the bottom.
    ferramentas->setFixedHeight(375);
    auto* colunaFerramentas = new QVBoxLayout(ferramentas);
    colunaFerramentas->setContentsMargins(10, 10, 10, 10);
    colunaFerramentas->setSpacing(8);

    // The product or service, chosen with the magnifier.
    QWidget* produto = Faixa(QStringLiteral("lyt_ProdutoServico"), 98, ferramentas);
    auto* colunaProduto = new QVBoxLayout(produto);
    colunaProduto->setContentsMargins(0, 0, 0, 0);
    colunaProduto->setSpacing(0);
    colunaProduto->addWidget(Legenda(QStringLiteral("Label2"), QStringLiteral("Produto/Serviço:"), produto));
    QWidget* descricao = Faixa(QStringLiteral("Layout2"), 60, produto);
    auto* linhaDescricao = new QHBoxLayout(descricao);
    linhaDescricao->setContentsMargins(0, 0, 0, 0);
    lblDescricao = NovoRotulo(kPromptProduto, 14, kCorValor, descricao);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    lblDescricao->setWordWrap(true);
    TBotaoImagem* pesquisar = TBotaoImagem::Criar(QStringLiteral(":/icons/item-lupa.svg"), QStringLiteral("img_buscar"),
                                                  QStringLiteral("sbtn_Pesquisar"), descricao);
    pesquisar->Imagem()->setFixedWidth(50);
    connect(pesquisar, &QAbstractButton::clicked, this, &TFrmGerenciarOrdemItens::sbtn_PesquisarClick);
    linhaDescricao->addWidget(lblDescricao, 1);
    linhaDescricao->addWidget(pesquisar->Imagem());
    colunaProduto->addWidget(descricao);
    // Placeholder text only; the constructor clears it at the end and setProdServ_Tipo fills it.
    lbl_TipoServProd = NovoRotulo(QStringLiteral("Tipo"), 14, 0xFF411AD6, produto);
    lbl_TipoServProd->setObjectName(QStringLiteral("lbl_TipoServProd"));
    colunaProduto->addWidget(lbl_TipoServProd, 1);
    QWidget* linhaProduto = NovaLinha(0xB307417A, produto);
    linhaProduto->setObjectName(QStringLiteral("Line1"));
    colunaProduto->addWidget(linhaProduto);

    QWidget* valorUnitario = Faixa(QStringLiteral("Lyt_ValorUnitario"), 30, ferramentas);
    // lblStatus is the value label of the unit-value row and is written only by
    // setProdServ_ValorUnit.
    lblStatus = LinhaDeValor(valorUnitario, QStringLiteral("Label4"), QStringLiteral("Valor Unitário R$:"),
                             QStringLiteral("Rectangle2"), QStringLiteral("lblStatus"));

    // The quantity, typed or stepped by one.
    QWidget* quantidade = Faixa(QStringLiteral("lyt_Quantidade"), 57, ferramentas);
    auto* linhaQuantidade = new QHBoxLayout(quantidade);
    linhaQuantidade->setContentsMargins(0, 0, 0, 0);
    TBotaoImagem* subtrai =
        TBotaoImagem::Criar(QStringLiteral(":/icons/item-qtde-menos.svg"), QStringLiteral("img_Qtde_Subtrai"),
                            QStringLiteral("sbtn_Qtde_Subtrai"), quantidade);
    subtrai->Imagem()->setFixedSize(50, 48);
    connect(subtrai, &QAbstractButton::clicked, this, &TFrmGerenciarOrdemItens::sbtn_Qtde_SubtraiClick);
    TBotaoImagem* soma =
        TBotaoImagem::Criar(QStringLiteral(":/icons/item-qtde-mais.svg"), QStringLiteral("img_Qtde_Soma"),
                            QStringLiteral("sbtn_Qtde_Soma"), quantidade);
    soma->Imagem()->setFixedSize(50, 48);
    connect(soma, &QAbstractButton::clicked, this, &TFrmGerenciarOrdemItens::sbtn_Qtde_SomaClick);
    auto* centro = new QVBoxLayout;
    centro->setSpacing(0);
    QLabel* legendaQuantidade = Legenda(QStringLiteral("Label3"), QStringLiteral("Quantidade"), quantidade);
    legendaQuantidade->setAlignment(Qt::AlignCenter);
    edt_Quantidade = new TTvkEdit(quantidade);
    edt_Quantidade->setObjectName(QStringLiteral("edt_Quantidade"));
    edt_Quantidade->setAlignment(Qt::AlignCenter);
    edt_Quantidade->setFont(AppFont(18, QFont::Bold));
    QPalette coresQuantidade = edt_Quantidade->palette();
    coresQuantidade.setColor(QPalette::Text, QColor::fromRgba(kCorValor));
    edt_Quantidade->setPalette(coresQuantidade);
    edt_Quantidade->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    edt_Quantidade->setFocusPolicy(Qt::ClickFocus); // no keyboard popping up when the editor opens
    // The validator limits what can be typed; whether the result is a usable quantity is decided
    // later by LerQuantidade.
    edt_Quantidade->setValidator(new TValidadorQuantidade(edt_Quantidade));
    // Routes the field's key and focus events through eventFilter, which applies the typed value
    // and shows or hides the underline.
    edt_Quantidade->installEventFilter(this);
    LineQuantidade = NovaLinha(kCorValor, quantidade);
    LineQuantidade->setObjectName(QStringLiteral("LineQuantidade"));
    centro->addWidget(legendaQuantidade);
    centro->addWidget(edt_Quantidade);
    centro->addWidget(LineQuantidade);
    linhaQuantidade->addWidget(subtrai->Imagem());
    linhaQuantidade->addLayout(centro, 1);
    linhaQuantidade->addWidget(soma->Imagem());

    QWidget* valorTotal = Faixa(QStringLiteral("Layout4"), 30, ferramentas);
    lblValorTotal = LinhaDeValor(valorTotal, QStringLiteral("Label5"), QStringLiteral("Valor Total R$:"),
                                 QStringLiteral("Rectangle3"), QStringLiteral("lblValorTotal"));

    // Kept as a member so FormShow can hide the whole Cancel/Save row when the item is only
    // viewed.
    lty_AcaoEdicao = Faixa(QStringLiteral("lty_AcaoEdicao"), 50, ferramentas);
    auto* linhaAcoes = new QHBoxLayout(lty_AcaoEdicao);
    linhaAcoes->setContentsMargins(0, 0, 0, 0);
    QAbstractButton* cancelar = BotaoAcao(QStringLiteral("sbtn_Cancelar"), QStringLiteral("Cancelar"),
                                          TButtonStyle::BotaoVermelho, lty_AcaoEdicao);
    connect(cancelar, &QAbstractButton::clicked, this, &TFrmGerenciarOrdemItens::sbtn_CancelarClick);
    sbtn_Salvar =
        BotaoAcao(QStringLiteral("sbtn_Salvar"), QStringLiteral("Salvar"), TButtonStyle::BotaoVerde, lty_AcaoEdicao);
    connect(sbtn_Salvar, &QAbstractButton::clicked, this, &TFrmGerenciarOrdemItens::sbtn_SalvarClick);
    linhaAcoes->addWidget(cancelar);
    // The stretch pushes Cancel to the left edge and Save to the right.
    linhaAcoes->addStretch(1);
    linhaAcoes->addWidget(sbtn_Salvar);

    for (QWidget* w : {produto, valorUnitario, quantidade, valorTotal})
        colunaFerramentas->addWidget(w);
    colunaFerramentas->addStretch(1);
    colunaFerramentas->addWidget(lty_AcaoEdicao);

    auto* colunaTela = new QVBoxLayout(tela);
    colunaTela->setContentsMargins(0, 0, 0, 0);
    colunaTela->setSpacing(0);
    colunaTela->addWidget(barra);
    colunaTela->addWidget(ferramentas);
    colunaTela->addStretch(1);

    // The underline appears only while the quantity has focus.
    LineQuantidade->hide();
    lbl_TipoServProd->clear();
    // Must come after edt_Quantidade and lblValorTotal exist, since the setter writes both; with
    // the unit value still 0 the total starts at 1 × 0 = 0.
    setOrdem_Item_Quantidade(1);
}

// The quantity loses its focus while the form is being destroyed; that is no leaving of the field.
TFrmGerenciarOrdemItens::~TFrmGerenciarOrdemItens()
{
    // Without this, a FocusOut sent during teardown would reach edt_QuantidadeExit, which can open
    // a warning dialog.
    edt_Quantidade->removeEventFilter(this);
}

void TFrmGerenciarOrdemItens::setProdServ_Tipo(const QString& Valor)
{
    FProdServ_Tipo = Valor;
    // An empty type leaves the label blank rather than passing an empty value to MostrarTipo.
    if (Valor.isEmpty())
        lbl_TipoServProd->clear();
    else
        MostrarTipo(lbl_TipoServProd, Valor);
}

void TFrmGerenciarOrdemItens::setProdServ_Descricao(const QString& Valor)
{
    FProdServ_Descricao = Valor;
    lblDescricao->setText(Valor.isEmpty() ? kPromptProduto : Valor);
}

void TFrmGerenciarOrdemItens::setProdServ_ValorUnit(double Valor)
{
    FProdServ_ValorUnit = Valor;
    // Only the unit value changes here; the stored total stays stale until the quantity is set
    // again, which is why callers follow this with setOrdem_Item_Quantidade or AtualizarTotal.
    lblStatus->setText(FormatarNumero(Valor));
}

void TFrmGerenciarOrdemItens::setOrdem_Item_Quantidade(double Valor)
{
    FOrdem_Item_Quantidade = Valor;
    // For example, quantity 3 at unit value 12.5 gives a total of 37.5.
    FOrdem_Item_ValorTotal = FOrdem_Item_Quantidade * FProdServ_ValorUnit;
    // QLineEdit::setText clears the field's modified flag, so after this TemAlteracoes only sees
    // differences in the stored values.
    edt_Quantidade->setText(FormatarNumero(FOrdem_Item_Quantidade));
    lblValorTotal->setText(FormatarNumero(FOrdem_Item_ValorTotal));
}

void TFrmGerenciarOrdemItens::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    // Only shows caused by the application run FormShow; shows from the window system, such as a
    // restore, leave the opening snapshot untouched.
    if (!event->spontaneous())
        FormShow();
}

// The underline marks the quantity while it is being typed; however the field is left, the typed
// value is applied.
bool TFrmGerenciarOrdemItens::eventFilter(QObject* watched, QEvent* event)
{
    // Events for any other watched object go straight to the base class.
    if (watched != edt_Quantidade)
        return TTvkForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Nothing else on the screen takes the focus: these keys simply leave the field. In a
            // window without the keyboard, losing the focus tells nobody, so the value is applied here.
            edt_QuantidadeExit();
            // Clearing the focus sends a FocusOut, which hides the underline and applies the
            // field's text a second time.
            edt_Quantidade->clearFocus();
            // Consuming the key stops the line edit from also acting on Return or moving focus
            // with Tab.
            return true;
        default:
            break;
        }
        break;
    case QEvent::FocusIn:
        LineQuantidade->show();
        break;
    case QEvent::FocusOut:
        LineQuantidade->hide();
        edt_QuantidadeExit();
        break;
    default:
        break;
    }
    return TTvkForm::eventFilter(watched, event);
}

void TFrmGerenciarOrdemItens::FormShow()
{
    // When only viewing, the back arrow or Escape are the only ways out.
    if (FAcao == Visualizar)
        lty_AcaoEdicao->hide();
    // Incluir loads nothing and starts from an empty product and the quantity 1 set by the
    // constructor.
    if (FAcao == Visualizar || FAcao == Alterar)
        CarregarItem();
    // The snapshot is taken after loading, so values read from the order do not count as changes.
    m_prodServAberto = FProdServ_UUID;
    m_quantidadeAberta = FOrdem_Item_Quantidade;
}

void TFrmGerenciarOrdemItens::CarregarItem()
{
    // Both identifiers are needed; if either is blank or only spaces, the form keeps its current
    // values without a message.
    if (FOrdem_Uuid.trimmed().isEmpty() || FOrdem_Item_UUID.trimmed().isEmpty())
        return;
    QString prodServ, tipo, descricao;
    double quantidade = 0;
    double valorUnitario = 0;
    // On failure the output variables are discarded and the form is left as it was.
    if (!TItemServicoController::GetItem(FOrdem_Uuid, FOrdem_Item_UUID, prodServ, tipo, descricao, quantidade,
                                         valorUnitario))
        return;
    setProdServ_UUID(prodServ);
    setProdServ_Tipo(tipo);
    setProdServ_Descricao(descricao);
    // The unit value must be set before the quantity so the total uses the loaded price: quantity
    // 2 at 10 gives 20, whereas the reverse order would multiply by the old unit value.
    setProdServ_ValorUnit(valorUnitario);
    setOrdem_Item_Quantidade(quantidade);
}

void TFrmGerenciarOrdemItens::LimparProduto()
{
    // Leaves the total as it was; callers follow with AtualizarTotal.
    setProdServ_UUID(QString());
    setProdServ_Tipo(QString());
    setProdServ_Descricao(QString());
    setProdServ_ValorUnit(0);
}

// The total follows the unit value of the entry now chosen.
void TFrmGerenciarOrdemItens::AtualizarTotal()
{
    setOrdem_Item_Quantidade(FOrdem_Item_Quantidade);
}

void TFrmGerenciarOrdemItens::sbtn_voltarClick()
{
    // Viewing closes directly; when adding or changing, the form ends with mrCancel, and it asks
    // first only if TemAlteracoes reports a difference.
    if (FAcao != Incluir && FAcao != Alterar)
        close();
    else if (TemAlteracoes())
        PerguntarDescarte(this, [this] { setModalResult(mrCancel); });
    else
        setModalResult(mrCancel);
}

bool TFrmGerenciarOrdemItens::TemAlteracoes() const
{
    // Applied values are compared, not the path taken: opened at 2, stepped to 3 and back to 2
    // counts as unchanged.
    return edt_Quantidade->isModified() || FProdServ_UUID != m_prodServAberto ||
           FOrdem_Item_Quantidade != m_quantidadeAberta;
}

void TFrmGerenciarOrdemItens::sbtn_PesquisarClick()
{
    // The picker is created on demand with this form as parent and reached through the shared
    // global pointer.
    if (!FrmListarProdutosServicos)
        FrmListarProdutosServicos = new TFrmListarProdutosServicos(this);
    FrmListarProdutosServicos->CopiarContextoLogin(*this);
    // The picker's callback may run after this form is gone, so it checks through a QPointer
    // before touching it.
    QPointer<TFrmGerenciarOrdemItens> editor(this);
    FrmListarProdutosServicos->ShowModal([editor](int ModalResult) {
        // Read when the callback runs, since the global may already be null.
        TFrmListarProdutosServicos* picker = FrmListarProdutosServicos;
        if (editor) {
            if (ModalResult == mrOk && picker) {
                editor->setProdServ_UUID(picker->ProdServ_UUID());
                editor->setProdServ_Tipo(picker->Tipo());
                editor->setProdServ_Descricao(picker->Descricao());
                editor->setProdServ_ValorUnit(picker->ValorUnit());
            } else {
                editor->LimparProduto();
            }
            // Needed because setProdServ_ValorUnit does not recompute the total.
            editor->AtualizarTotal();
        }
        // Reset after every search, so the next search creates a new picker.
        FrmListarProdutosServicos = nullptr;
    });
}

// The buttons take no focus, so a quantity still being typed has not left its field yet: they step
// from what it shows.
void TFrmGerenciarOrdemItens::sbtn_Qtde_SomaClick()
{
    // A typed 4 that has not been applied yet becomes 5; if the typed text is refused, no step is
    // taken.
    if (AplicarQuantidadeDigitada())
        setOrdem_Item_Quantidade(FOrdem_Item_Quantidade + 1);
}

void TFrmGerenciarOrdemItens::sbtn_Qtde_SubtraiClick()
{
    // The result must stay above zero, so a quantity of 1 stays at 1.
    if (AplicarQuantidadeDigitada() && FOrdem_Item_Quantidade - 1 > 0)
        setOrdem_Item_Quantidade(FOrdem_Item_Quantidade - 1);
}

void TFrmGerenciarOrdemItens::edt_QuantidadeExit()
{
    // The result is not needed here; a refusal has already shown its message and restored the
    // field.
    AplicarQuantidadeDigitada();
}

bool TFrmGerenciarOrdemItens::AplicarQuantidadeDigitada()
{
    double quantidade = 0;
    // On success the parsed value is stored and reformatted into the field, which also updates the
    // total.
    if (TValidadorQuantidade::LerQuantidade(edt_Quantidade->text(), quantidade)) {
        setOrdem_Item_Quantidade(quantidade);
        return true;
    }
    // The last quantity comes back before the message takes the focus, so the field is left once.
    setOrdem_Item_Quantidade(FOrdem_Item_Quantidade);
    ShowMessageDialog(QStringLiteral("Informe a quantidade"), mtWarning, mbOK);
    return false;
}

void TFrmGerenciarOrdemItens::sbtn_SalvarClick()
{
    // Applying first means the save uses exactly what the field shows.
    if (!AplicarQuantidadeDigitada())
        return;
    // A blank or whitespace-only product identifier blocks the save.
    if (FProdServ_UUID.trimmed().isEmpty()) {
        ShowMessageDialog(QStringLiteral("Informe um Produto/Serviço"), mtWarning, mbOK);
        return;
    }
    // A guard against a zero or negative quantity that got past parsing.
    if (FOrdem_Item_Quantidade <= 0) {
        ShowMessageDialog(QStringLiteral("Informe a quantidade"), mtWarning, mbOK);
        return;
    }
    // Adding uses the order identifier and changing uses the item identifier; when only viewing,
    // nothing is saved.
    if (FAcao == Incluir) {
        if (TItemServicoController::Inserir(FOrdem_Uuid, FProdServ_UUID, FProdServ_Tipo, FProdServ_Descricao,
                                            FOrdem_Item_Quantidade, FProdServ_ValorUnit))
            setModalResult(mrOk);
        else
            ShowMessageDialog(QStringLiteral("Erro ao inserir Produto/Serviço!"), mtError, mbOK);
    } else if (FAcao == Alterar) {
        if (TItemServicoController::Atualizar(FOrdem_Item_UUID, FProdServ_UUID, FProdServ_Tipo, FProdServ_Descricao,
                                              FOrdem_Item_Quantidade, FProdServ_ValorUnit))
            setModalResult(mrOk);
        else
            ShowMessageDialog(QStringLiteral("Erro ao alterar Produto/Serviço!"), mtError, mbOK);
    }
}

void TFrmGerenciarOrdemItens::sbtn_CancelarClick()
{
    // Unlike the back arrow, this leaves without asking about unsaved changes.
    setModalResult(mrCancel);
}
