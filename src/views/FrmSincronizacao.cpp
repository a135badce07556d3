/*
 * Builds the "Sincronizar Dados" screen: four rows of checkboxes that choose the data groups, a
 * summary panel that takes the rows' place after a run, and a start button. The button asks for
 * confirmation. IniciarExecucao then starts a TThreadSincronizacao with copies of the login
 * context and of the ticked groups. The thread reports through UpdateLoading, which passes
 * progress texts to the UI thread and queues messages. When the thread finishes, ThreadTerminate
 * clears FExecutando, shows the summary and chooses the final message. While FExecutando is set,
 * both done and closeEvent refuse to close the screen.
 */
#include "views/FrmSincronizacao.h"

#include "common/Pausa.h"
#include "documentos/RelatoriosNumerados.h"
#include "sync/ThreadSincronizacao.h"
#include "ui/AppStyle.h"
#include "ui/Dialogs.h"
#include "ui/HeaderBar.h"
#include "ui/Loading.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkCheckBox.h"
#include "ui/TvkImage.h"
#include "ui/UiThread.h"
#include "views/PainelResumoSinc.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtDebug>

// Points at the open screen; done clears it only when this instance is the one closing.
QPointer<TfrmSinc> frmSinc;

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitSincResources()
{
    Q_INIT_RESOURCE(sinc);
}

namespace {

// Fixed size of the block of rows; resizeEvent centres this size by hand rather than through a
// layout.
constexpr QSize kCentro{284, 393};
constexpr int kAlturaLinha = 57;
constexpr int kEspacoLinhas = 20;
constexpr int kLarguraIcone = 50;
constexpr int kLarguraCaixa = 35;
constexpr int kAlturaBotao = 48;
constexpr int kMargemBotao = 20;
// On tall screens the rows move up, away from the button.
constexpr int kAlturaTelaAlta = 756;
// Extra bottom margin taken off before centring. With height 800 the block's top is (800 - 393 -
// 140) / 2 = 133 instead of (800 - 393) / 2 = 203.
constexpr int kMargemCentroTelaAlta = 140;
// Pause after each progress text. It runs inside the synchronized call, so the run goes on only
// after the text has been on screen for this long.
constexpr int kPausaTexto = 30;
constexpr int kMargemResumo = 16;
// The final message names the first waiting record (the message card holds a few lines); the
// summary on the screen lists them all.
constexpr int kPendenciasNaMensagem = 1;

// With a summary of 3 lines the text is the header, then "• " and the first line, then "… e mais 2
// no resumo."; with an empty summary it is only the header.
QString MensagemComPendencias(const TResumoSincronizacao& Resumo)
{
    const QStringList linhas = Resumo.Linhas();
    QString texto = QStringLiteral("Sincronização concluída com pendências.");
    for (qsizetype i = 0; i < linhas.size() && i < kPendenciasNaMensagem; ++i)
        texto += QStringLiteral("\r\n• ") + linhas.at(i);
    if (linhas.size() > kPendenciasNaMensagem)
        texto += QStringLiteral("\r\n… e mais %1 no resumo.").arg(linhas.size() - kPendenciasNaMensagem);
    return texto;
}

} // namespace

// Only the rows inside Layout_Centro use layouts; the header, the block, the summary and the
// button are placed by hand in resizeEvent.
TfrmSinc::TfrmSinc(QWidget* parent) : TTvkForm(parent)
{
    InitSincResources();
    setWindowTitle(QStringLiteral("Sincronizar Dados"));

    Rectangle3 = new THeaderBar(QStringLiteral("Sincronizar Dados"), this);
    Rectangle3->setObjectName(QStringLiteral("Rectangle3"));
    Rectangle3->Title()->setObjectName(QStringLiteral("Label2"));
    Rectangle3->BackArrow()->setObjectName(QStringLiteral("img_voltar"));
    connect(Rectangle3->BackArrow(), &TTvkImage::clicked, this, &TfrmSinc::img_voltarClick);

    Layout_Centro = new QWidget(this);
    Layout_Centro->setObjectName(QStringLiteral("Layout_Centro"));
    Layout_Centro->resize(kCentro);
    auto* linhas = new QVBoxLayout(Layout_Centro);
    linhas->setContentsMargins(0, 0, 0, 0);
    linhas->setSpacing(kEspacoLinhas);
    // Each CriarLinha call stores its checkbox in the member passed by reference, which
    // GruposMarcados reads later.
    linhas->addWidget(CriarLinha(QStringLiteral("lyt_funcionarios"), QStringLiteral(":/icons/sinc-usuarios.svg"),
                                 QStringLiteral("Image4"), QStringLiteral("Label_User"), QStringLiteral("Usuários"),
                                 QStringLiteral("Image_Funcionario_NCheck"), QStringLiteral("Image_Funcionario_Check"),
                                 Image_Funcionario_NCheck));
    linhas->addWidget(CriarLinha(QStringLiteral("lyt_clientes"), QStringLiteral(":/icons/sinc-clientes.svg"),
                                 QStringLiteral("Image1"), QStringLiteral("lbl_cliente"), QStringLiteral("Clientes"),
                                 QStringLiteral("Image_Cliente_NCheck"), QStringLiteral("Image_Cliente_Check"),
                                 Image_Cliente_NCheck));
    linhas->addWidget(CriarLinha(QStringLiteral("Lyt_ProdutosServico"), QStringLiteral(":/icons/sinc-produtos.svg"),
                                 QStringLiteral("Image2"), QStringLiteral("Label1"),
                                 QStringLiteral("Produtos/Serviços"), QStringLiteral("Image_ProdutoServico_NCheck"),
                                 QStringLiteral("Image_ProdutoServico_Check"), Image_ProdutoServico_NCheck));
    linhas->addWidget(CriarLinha(QStringLiteral("lyt_ordem_servico"), QStringLiteral(":/icons/sinc-ordens.svg"),
                                 QStringLiteral("Image3"), QStringLiteral("lbl_Os"),
                                 QStringLiteral("Ordens de serviços"), QStringLiteral("Image_Ordemservico_NCheck"),
                                 QStringLiteral("Image_Ordemservico_Check"), Image_Ordemservico_NCheck));
    // The stretch keeps the rows at the top of the fixed-size block.
    linhas->addStretch();

    lyt_Resumo = new TPainelResumoSinc(this);
    lyt_Resumo->hide();
    // Closing the summary panel shows the rows again, so the groups can be changed before another
    // run.
    connect(lyt_Resumo, &TPainelResumoSinc::Fechado, Layout_Centro, &QWidget::show);

    btn_sinc = new TTvkButton(QStringLiteral("Iniciar Sincronização"), TButtonStyle::BotaoVerde, this);
    btn_sinc->setObjectName(QStringLiteral("btn_sinc"));
    connect(btn_sinc, &QAbstractButton::clicked, this, &TfrmSinc::btn_sincClick);
}

// The icon lets mouse events through to the row. Caixa is an out parameter: the new checkbox is
// written into the caller's member.
QWidget* TfrmSinc::CriarLinha(const QString& Nome, const QString& Icone, const QString& NomeIcone,
                              const QString& NomeLabel, const QString& Texto, const QString& NomeCaixa,
                              const QString& NomeMarca, TTvkCheckBox*& Caixa)
{
    auto* linha = new QWidget(Layout_Centro);
    linha->setObjectName(Nome);
    linha->setFixedHeight(kAlturaLinha);

    auto* imagem = new TTvkImage(linha, Icone);
    imagem->setObjectName(NomeIcone);
    imagem->setFixedWidth(kLarguraIcone);
    imagem->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* label = new QLabel(Texto, linha);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(NomeLabel);
    label->setFont(AppFont(18));
    label->setStyleSheet(QStringLiteral("color: #2166A9;"));

    Caixa = new TTvkCheckBox(linha);
    Caixa->setObjectName(NomeCaixa);
    Caixa->Tick()->setObjectName(NomeMarca);
    Caixa->setFixedWidth(kLarguraCaixa);

    auto* fila = new QHBoxLayout(linha);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    fila->addWidget(imagem);
    fila->addSpacing(20);
    fila->addWidget(label, 1);
    fila->addWidget(Caixa);
    return linha;
}

// Runs on the UI thread before the run starts, so the thread gets a copy and never touches the
// checkboxes.
TGruposSincronizacao TfrmSinc::GruposMarcados() const
{
    TGruposSincronizacao g;
    g.Funcionarios = Image_Funcionario_NCheck->isChecked();
    g.Clientes = Image_Cliente_NCheck->isChecked();
    g.ProdutosServicos = Image_ProdutoServico_NCheck->isChecked();
    g.Ordens = Image_Ordemservico_NCheck->isChecked();
    return g;
}

void TfrmSinc::resizeEvent(QResizeEvent* event)
{
    // Once the height has passed 756, FMargemInferiorCentro stays at 140 even if the screen later
    // shrinks.
    TTvkForm::resizeEvent(event);
    // FormResize: once tall, the rows keep their raised place.
    if (height() > kAlturaTelaAlta)
        FMargemInferiorCentro = kMargemCentroTelaAlta;
    // With width 400 the block's left edge is (400 - 284) / 2 = 58.
    Layout_Centro->move((width() - kCentro.width()) / 2, (height() - kCentro.height() - FMargemInferiorCentro) / 2);
    btn_sinc->setGeometry(kMargemBotao, height() - kMargemBotao - kAlturaBotao, width() - 2 * kMargemBotao,
                          kAlturaBotao);
    Rectangle3->setGeometry(0, 0, width(), Rectangle3->height());
    // The button must be placed first: the summary's height is read from btn_sinc->y(). With
    // height 700 the button's top is 700 - 20 - 48 = 632.
    const int topoResumo = Rectangle3->height() + kMargemResumo;
    lyt_Resumo->setGeometry(kMargemBotao, topoResumo, width() - 2 * kMargemBotao,
                            btn_sinc->y() - kMargemResumo - topoResumo);
}

void TfrmSinc::btn_sincClick()
{
    ExecutarSincronizacaoCompleta();
}

void TfrmSinc::img_voltarClick()
{
    close();
}

void TfrmSinc::ExecutarSincronizacaoCompleta()
{
    // The dialog does not block. If the screen is destroyed before the answer, the QPointer is
    // null and nothing starts.
    ShowMessageDialog(QStringLiteral("Deseja sincronizar os dados com o servidor ? "), mtInformation, mbYes | mbNo,
                      [Tela = QPointer<TfrmSinc>(this)](int ModalResult) {
                          if (ModalResult == mrYes && Tela)
                              Tela->IniciarExecucao();
                      });
}

void TfrmSinc::IniciarExecucao()
{
    // A second confirmation that arrives while a run is active is ignored.
    if (Executando())
        return;
    // The previous run's summary makes way for the rows again.
    lyt_Resumo->hide();
    Layout_Centro->show();
    MostrarProgresso(QStringLiteral("Aguarde..."));

    // The run gets copies of what it needs: it never reads the screen's controls from its thread.
    const QPointer<TfrmSinc> tela(this);
    // Both callbacks run on the run's thread and reach the screen only through the QPointer, which
    // goes null if the screen is destroyed.
    auto* execucao = new TThreadSincronizacao(
        FEmpresa_id, FFuncionario_uuid, GruposMarcados(),
        [tela](const QString& Texto, TMsgDlgType Tipo) { UpdateLoading(tela, Texto, Tipo); },
        [tela] {
            Synchronize([&tela] {
                if (tela)
                    TLoading::Hide();
            });
        });
    // A report made before its order had a number goes up made again with the number.
    execucao->AntesDosAnexos(&NumerarRelatoriosAnexados);
    // Set before start(), so closing is refused from the moment the thread can run.
    FExecutando = true;
    // ThreadTerminate reads the thread's summary and flags. deleteLater deletes the thread only
    // once control returns to the event loop, after this handler.
    connect(execucao, &QThread::finished, this, [this, execucao] { ThreadTerminate(*execucao); });
    connect(execucao, &QThread::finished, execucao, &QObject::deleteLater);
    execucao->start();
}

void TfrmSinc::MostrarProgresso(const QString& Texto)
{
    TLoading::MsgSync(Texto);
    emit ProgressoMostrado(Texto);
}

// Types at or after mtInformation are progress: the overlay text is updated. Any other type hides
// the overlay and queues a message dialog.
void TfrmSinc::UpdateLoading(const QPointer<TfrmSinc>& Tela, const QString& Texto, TMsgDlgType Tipo)
{
    if (Tipo >= mtInformation) {
        Synchronize([&] {
            if (!Tela)
                return;
            Tela->MostrarProgresso(Texto);
            Pausa(kPausaTexto);
        });
        return;
    }
    Synchronize([&] {
        if (Tela)
            TLoading::Hide();
    });
    // The run goes on (or ends) without waiting for the user to read the message.
    Queue([Tela, Texto, Tipo] {
        if (Tela)
            ShowMessageDialog(Texto, Tipo, mbOK);
    });
}

// Runs on the UI thread through the finished connection. The checks go in order: fatal error,
// connection failure, waiting records, then success. Only success closes the screen.
void TfrmSinc::ThreadTerminate(const TThreadSincronizacao& Execucao)
{
    FExecutando = false;
    TLoading::Hide();
    // Every run ends with its summary on the screen, a failed one saying why and what still waits.
    MostrarResumo(Execucao.Resumo());
    if (Execucao.TerminouComErro()) {
        qWarning("Sincronização interrompida por erro: %s", qUtf8Printable(Execucao.ErroFatal()));
        ShowMessageDialog(QStringLiteral("Erro na sincronização, solicite suporte.."), mtError, mbOK);
    } else if (Execucao.FalhaConexao() == 1) {
        ShowMessageDialog(QStringLiteral("Falha na conexão com o servidor, solite suporte.."), mtError, mbOK);
    } else if (!Execucao.Resumo().Limpo()) {
        // The screen stays, with its summary, so the technician can read what waits.
        ShowMessageDialog(MensagemComPendencias(Execucao.Resumo()), mtWarning, mbOK);
    } else {
        // Only the success message closes the screen with mrOk, and only after the user dismisses
        // it.
        ShowMessageDialog(QStringLiteral("Sincronização concluida com sucesso.."), mtInformation, mbOK,
                          [Tela = QPointer<TfrmSinc>(this)](int) {
                              if (Tela)
                                  Tela->setModalResult(mrOk);
                          });
    }
}

// Hides the rows for the panel; the panel's Fechado signal brings the rows back.
void TfrmSinc::MostrarResumo(const TResumoSincronizacao& Resumo)
{
    Layout_Centro->hide();
    lyt_Resumo->Mostrar(Resumo);
}

// While a run is active, done returns without closing, whatever result was asked for.
void TfrmSinc::done(int result)
{
    // The run reads nothing of the screen, but its messages belong here: the screen stays until it ends.
    if (Executando())
        return;
    TLoading::Hide();
    // Clears the global only when it still points at this screen, so a newer instance keeps its
    // pointer.
    if (frmSinc == this)
        frmSinc = nullptr;
    TTvkForm::done(result);
}

void TfrmSinc::closeEvent(QCloseEvent* event)
{
    if (Executando()) {
        // The ignored event keeps the window open while the run goes on.
        event->ignore();
        return;
    }
    TTvkForm::closeEvent(event);
}
