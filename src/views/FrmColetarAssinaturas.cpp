/*
 * Shows the technician's and the client's signature rows for one order and collects each through
 * the signature pad. Both rows live in the fixed-size Layout1, which resizeEvent keeps centred by
 * hand. On the application's own show, stored signatures are loaded into the rows. A collected
 * signature is encoded as PNG, saved through TOrdemServicoController, then shown and marked as a
 * change. The back arrow or Escape closes with mrOk only when both rows show a stored signature
 * and this visit saved one.
 */
#include "views/FrmColetarAssinaturas.h"

#include "controllers/OrdemServicoController.h"
#include "ui/AppStyle.h"
#include "ui/Dialogs.h"
#include "ui/FillParent.h"
#include "ui/HeaderBar.h"
#include "ui/ModalResult.h"
#include "ui/TvkImage.h"
#include "views/FrmColetasAssinaturas.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

// The guarded pointer becomes null by itself when the form is destroyed.
QPointer<TFrmColetarAssinaturas> FrmColetarAssinaturas;

namespace {

// Layout1 keeps this size and is not in the page layout. resizeEvent places it in the middle of
// the form.
constexpr QSize kLayout1{325, 230};
constexpr int kAlturaLinhaTecnico = 95;
constexpr int kAlturaLinhaCliente = 90;
constexpr QSize kBotaoAssinatura{67, 74};
constexpr int kIconeStatus = 22;
constexpr int kMargemImagem = 4;

QWidget* Separador(QWidget* parent, QRgb cor, bool vertical)
{
    auto* linha = new QWidget(parent);
    linha->setAutoFillBackground(true);
    QPalette p = linha->palette();
    p.setColor(QPalette::Window, QColor::fromRgba(cor));
    linha->setPalette(p);
    if (vertical)
        linha->setFixedWidth(1);
    else
        linha->setFixedHeight(1);
    return linha;
}

} // namespace

TFrmColetarAssinaturas::TFrmColetarAssinaturas(QWidget* parent) : TTvkForm(parent)
{
    InitAssinaturasResources();
    setWindowTitle(QStringLiteral("Coleta de Assinaturas"));

    lyt_Tela = new QWidget(this);
    lyt_Tela->setObjectName(QStringLiteral("lyt_Tela"));
    FillParent(lyt_Tela);

    auto* Rectangle3 = new THeaderBar(QStringLiteral("Coleta de Assinaturas"), lyt_Tela);
    Rectangle3->setObjectName(QStringLiteral("Rectangle3"));
    Rectangle3->Title()->setObjectName(QStringLiteral("Label2"));
    Rectangle3->BackArrow()->setObjectName(QStringLiteral("img_voltar"));
    connect(Rectangle3->BackArrow(), &TTvkImage::clicked, this, &TFrmColetarAssinaturas::img_voltarClick);

    Layout1 = new QWidget(lyt_Tela);
    Layout1->setObjectName(QStringLiteral("Layout1"));
    Layout1->resize(kLayout1);
    auto* linhas = new QVBoxLayout(Layout1);
    linhas->setContentsMargins(0, 0, 0, 0);
    linhas->setSpacing(0);
    linhas->addWidget(CriarLinha(TAssinante::Tecnico, FTecnico));
    linhas->addWidget(CriarLinha(TAssinante::Cliente, FCliente));
    linhas->addStretch();

    // The page layout holds only the header and a stretch, so the manually placed Layout1 is not
    // moved by it.
    auto* pagina = new QVBoxLayout(lyt_Tela);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->setSpacing(0);
    pagina->addWidget(Rectangle3);
    pagina->addStretch();
}

QWidget* TFrmColetarAssinaturas::CriarLinha(TAssinante Assinante, TLinhaAssinatura& Linha)
{
    const bool tecnico = Assinante == TAssinante::Tecnico;
    auto* linha = new QWidget(Layout1);
    linha->setObjectName(tecnico ? QStringLiteral("Layout_Tecnico") : QStringLiteral("Layout_Assinatura"));
    linha->setFixedHeight(tecnico ? kAlturaLinhaTecnico : kAlturaLinhaCliente);

    Linha.Validado = new TTvkImage(linha, QStringLiteral(":/icons/assinatura-ok.svg"));
    Linha.Validado->setObjectName(tecnico ? QStringLiteral("Image_TecnicoValidado")
                                          : QStringLiteral("Image_AssValidado"));
    Linha.NaoValidado = new TTvkImage(linha, QStringLiteral(":/icons/assinatura-pendente.svg"));
    Linha.NaoValidado->setObjectName(tecnico ? QStringLiteral("Image_NTecnicoValidado")
                                             : QStringLiteral("Image_NAssValidado"));
    for (TTvkImage* icone : {Linha.Validado, Linha.NaoValidado}) {
        icone->setFixedSize(kIconeStatus, kIconeStatus);
        icone->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Rows start as pending. MostrarAssinatura swaps the icons, and img_voltarClick reads
    // Validado's hidden flag as "signature stored".
    Linha.Validado->hide();

    auto* titulo =
        new QLabel(tecnico ? QStringLiteral(" - Assinatura técnico") : QStringLiteral(" - Assinatura cliente"), linha);
    titulo->setObjectName(tecnico ? QStringLiteral("Label14") : QStringLiteral("Label16"));
    titulo->setTextFormat(Qt::PlainText);
    titulo->setFont(AppFont(18));

    auto* dica = new QLabel(tecnico ? QStringLiteral("Informe os dados da sobre o técnico\n")
                                    : QStringLiteral("Informe a assinatura digital do cliente"),
                            linha);
    dica->setObjectName(tecnico ? QStringLiteral("Label_Tecnico") : QStringLiteral("Label_Ass"));
    dica->setTextFormat(Qt::PlainText);
    dica->setFont(AppFont(14));
    dica->setWordWrap(true);
    dica->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    dica->setStyleSheet(QStringLiteral("color: rgba(63, 63, 63, 70%);"));

    auto* botao = new QToolButton(linha);
    botao->setObjectName(tecnico ? QStringLiteral("sbtn_ColetaAssTecnico") : QStringLiteral("sbtn_ColetaAssCliente"));
    botao->setFixedSize(kBotaoAssinatura);
    botao->setCursor(Qt::PointingHandCursor);
    botao->setIcon(QIcon(QStringLiteral(":/icons/assinar.svg")));
    botao->setIconSize(QSize(34, 34));
    botao->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #E3E7EC; border-radius: 6px; background: "
                                        "#FAFBFC; } QToolButton:pressed { background: #E9EEF4; }"));
    Linha.Botao = botao;
    // The picture is a child of the button, inset 4 pixels on every side: a 67x74 button gives a
    // 59x66 picture at (4,4). It ignores the mouse, so taps on it still reach the button.
    Linha.Imagem = new TTvkImage(botao);
    Linha.Imagem->setObjectName(tecnico ? QStringLiteral("imgAssTecnico") : QStringLiteral("imgAssCliente"));
    Linha.Imagem->setAttribute(Qt::WA_TransparentForMouseEvents);
    Linha.Imagem->setGeometry(kMargemImagem, kMargemImagem, kBotaoAssinatura.width() - 2 * kMargemImagem,
                              kBotaoAssinatura.height() - 2 * kMargemImagem);
    // Both handlers have the same member-function type, so the conditional can pick which one this
    // row connects.
    connect(botao, &QAbstractButton::clicked, this,
            tecnico ? &TFrmColetarAssinaturas::sbtn_ColetaAssTecnicoClick
                    : &TFrmColetarAssinaturas::sbtn_ColetaAssClienteClick);

    auto* cabecalho = new QHBoxLayout;
    cabecalho->setSpacing(4);
    cabecalho->addWidget(Linha.Validado);
    cabecalho->addWidget(Linha.NaoValidado);
    cabecalho->addWidget(titulo, 1);

    auto* textos = new QVBoxLayout;
    textos->setSpacing(4);
    textos->addStretch();
    textos->addLayout(cabecalho);
    textos->addWidget(dica);
    textos->addStretch();

    auto* conteudo = new QHBoxLayout;
    conteudo->setSpacing(10);
    conteudo->addLayout(textos, 1);
    conteudo->addWidget(Separador(linha, 0xFFE3E7EC, true));
    conteudo->addWidget(botao, 0, Qt::AlignVCenter);

    auto* coluna = new QVBoxLayout(linha);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addLayout(conteudo, 1);
    coluna->addWidget(Separador(linha, 0xFFF0F0F0, false));
    return linha;
}

void TFrmColetarAssinaturas::resizeEvent(QResizeEvent* event)
{
    TTvkForm::resizeEvent(event);
    // With the form 400 wide, Layout1 goes to x = (400 - 325) / 2 = 37. The y position is computed
    // the same way from the height of 230.
    Layout1->move((width() - kLayout1.width()) / 2, (height() - kLayout1.height()) / 2);
}

void TFrmColetarAssinaturas::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window.
    // Only the application's own show reloads the stored signatures.
    if (!event->spontaneous())
        FormShow();
}

void TFrmColetarAssinaturas::FormShow()
{
    QByteArray stream;
    if (TOrdemServicoController::CarregarAssinaturaCliente(FOrdem_Uuid, stream))
        MostrarAssinatura(TAssinante::Cliente, stream);
    // The buffer is emptied so the technician's load starts from no bytes after the client's.
    stream.clear();
    if (TOrdemServicoController::CarregarAssinaturaTecnico(FOrdem_Uuid, stream))
        MostrarAssinatura(TAssinante::Tecnico, stream);
}

bool TFrmColetarAssinaturas::MostrarAssinatura(TAssinante Assinante, const QByteArray& Stream)
{
    QImage imagem;
    // Bytes that do not decode as an image leave the row pending. FormShow does not look at the
    // result.
    if (!imagem.loadFromData(Stream))
        return false;
    TLinhaAssinatura& linha = LinhaDe(Assinante);
    linha.Imagem->setBitmap(imagem);
    // The pen icon is removed so only the signature picture shows on the button.
    linha.Botao->setIcon(QIcon());
    linha.Validado->show();
    linha.NaoValidado->hide();
    return true;
}

void TFrmColetarAssinaturas::ColetarAssinatura(TAssinante Assinante)
{
    auto* pad = new TFrmColetasAssinaturas;
    pad->lblTitle()->setText(Assinante == TAssinante::Cliente ? QStringLiteral("Assintatura Cliente")
                                                              : QStringLiteral("Assintatura Técnico"));
    // Either form may be gone when the pad closes. The guarded pointers make the callback do
    // nothing then, and the signature is read from the pad only on OK.
    pad->ShowModal([Tela = QPointer<TFrmColetarAssinaturas>(this), Pad = QPointer<TFrmColetasAssinaturas>(pad),
                    Assinante](int ModalResult) {
        if (ModalResult == mrOk && Tela && Pad)
            Tela->SalvarAssinatura(Assinante, Pad->Assinatura());
    });
}

void TFrmColetarAssinaturas::SalvarAssinatura(TAssinante Assinante, const QImage& Assinatura)
{
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    // When PNG encoding fails, the && skips the controller call and the same error message is
    // shown.
    const bool codificada = Assinatura.save(&buffer, "PNG");
    const bool salva = codificada && (Assinante == TAssinante::Tecnico
                                          ? TOrdemServicoController::SalvarAssinaturaTecnico(FOrdem_Uuid, stream)
                                          : TOrdemServicoController::SalvarAssinaturaCliente(FOrdem_Uuid, stream));
    if (!salva) {
        ShowMessageDialog(QStringLiteral("Falha ao salvar Assinatura"), mtError, mbOK);
        return;
    }
    // The row shows the very PNG bytes that were stored, decoded back. FFoiAlterado is set only
    // after a successful save.
    MostrarAssinatura(Assinante, stream);
    FFoiAlterado = true;
}

void TFrmColetarAssinaturas::sbtn_ColetaAssTecnicoClick()
{
    ColetarAssinatura(TAssinante::Tecnico);
}

void TFrmColetarAssinaturas::sbtn_ColetaAssClienteClick()
{
    ColetarAssinatura(TAssinante::Cliente);
}

void TFrmColetarAssinaturas::img_voltarClick()
{
    // isHidden reads the flag set by show and hide, so it reflects the stored state even while the
    // form itself is not visible.
    const bool ambas = !FTecnico.Validado->isHidden() && !FCliente.Validado->isHidden();
    // If the technician signed earlier and the client signs now, the form closes with mrOk. If
    // both were stored earlier and nothing was collected, it closes with mrCancel.
    setModalResult(FFoiAlterado && ambas ? mrOk : mrCancel);
}
