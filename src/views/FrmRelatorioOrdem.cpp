/*
 * Shows the PDF report of one service order and lets the user save it or attach it to the order.
 * On the form's first show the report is built on a worker thread under a loading overlay: the
 * controller gathers the order's data, and the PDF is rendered and named. Back on the form, the
 * bytes are kept in FPdf and loaded into the viewer through a buffer. Saving and attaching each
 * work on a copy of those bytes, again under the overlay. FOrdemUUID and FPrevia must be set
 * before the first show, because the build reads them then.
 */
#include "views/FrmRelatorioOrdem.h"

#include "controllers/RelatorioOrdemController.h"
#include "documentos/RelatorioPdf.h"
#include "ui/AppStyle.h"
#include "ui/BackgroundTask.h"
#include "ui/Dialogs.h"
#include "ui/ModalResult.h"
#include "ui/OpenFileDialog.h"
#include "ui/TvkButton.h"
#include "ui/VisorPdf.h"
#include "views/AnexoConteudo.h"
#include "views/BarraLista.h"
#include "views/BotaoImagem.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QPdfDocument>
#include <QPdfView>
#include <QStandardPaths>
#include <QVBoxLayout>

QPointer<TFrmRelatorioOrdem> FrmRelatorioOrdem;

namespace {

// The result carried from the worker back to the form: a non-empty erro means the report is not
// shown, whatever pdf holds.
struct TRelatorioFeito {
    QByteArray pdf;
    QString nomeArquivo;
    QString erro;
};

// Builds one of the two bottom buttons; the ignored horizontal size policy, together with stretch
// 1 in the row, lets both buttons share the width equally whatever their text.
TTvkButton* Botao(const QString& texto, TButtonStyle estilo, const QString& nome)
{
    auto* botao = new TTvkButton(texto, estilo);
    botao->setObjectName(nome);
    botao->setFont(AppFont(15, QFont::Bold));
    botao->setFixedHeight(48);
    botao->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return botao;
}

} // namespace

TFrmRelatorioOrdem::TFrmRelatorioOrdem(QWidget* parent) : TTvkForm(parent)
{
    setObjectName(QStringLiteral("FrmRelatorioOrdem"));
    setWindowTitle(QStringLiteral("Relatório"));

    auto* lyt_toolbar = new TBarraLista(this);
    connect(lyt_toolbar->BotaoVoltar(QStringLiteral("img_voltar"), QStringLiteral("sbtn_voltar")),
            &QAbstractButton::clicked, this, [this] { setModalResult(mrCancel); });
    lyt_toolbar->TituloCentralizado(QStringLiteral("Label1"), QStringLiteral("Relatório de Serviço"));

    m_documento = new QPdfDocument(this);
    // The buffer is a child of the document and serves as its source; RelatorioGerado closes,
    // refills and reopens it before each load.
    m_leitura = new QBuffer(m_documento);
    // On a phone's width the text is read zoomed in.
    auto* visor = new TVisorPdf(m_documento);
    pdf_Relatorio = visor->Vista();
    pdf_Relatorio->setObjectName(QStringLiteral("pdf_Relatorio"));
    pdf_Relatorio->setPageSpacing(8);
    pdf_Relatorio->setStyleSheet(QStringLiteral("QPdfView { background: #DDE4EC; border: none; }"));

    sbtn_SalvarPdf = Botao(QStringLiteral("Salvar PDF…"), TButtonStyle::BotaoAzul, QStringLiteral("sbtn_SalvarPdf"));
    sbtn_Anexar = Botao(QStringLiteral("Anexar à ordem"), TButtonStyle::BotaoVerde, QStringLiteral("sbtn_Anexar"));
    // Both buttons stay disabled until RelatorioGerado has a PDF for them to act on.
    sbtn_SalvarPdf->setEnabled(false);
    sbtn_Anexar->setEnabled(false);
    connect(sbtn_SalvarPdf, &QAbstractButton::clicked, this, &TFrmRelatorioOrdem::sbtn_SalvarPdfClick);
    connect(sbtn_Anexar, &QAbstractButton::clicked, this, &TFrmRelatorioOrdem::sbtn_AnexarClick);

    auto* lyt_Botoes = new QWidget;
    lyt_Botoes->setObjectName(QStringLiteral("lyt_Botoes"));
    auto* linha = new QHBoxLayout(lyt_Botoes);
    linha->setContentsMargins(10, 6, 10, 8);
    linha->setSpacing(10);
    linha->addWidget(sbtn_SalvarPdf, 1);
    linha->addWidget(sbtn_Anexar, 1);

    auto* lyt_Tela = new QVBoxLayout(this);
    lyt_Tela->setContentsMargins(0, 0, 0, 0);
    lyt_Tela->setSpacing(0);
    lyt_Tela->addWidget(lyt_toolbar);
    lyt_Tela->addWidget(visor, 1);
    lyt_Tela->addWidget(lyt_Botoes);
}

void TFrmRelatorioOrdem::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    // Only the first show builds the report; showing the form again keeps the report already
    // loaded.
    if (m_mostrado)
        return;
    m_mostrado = true;
    GerarRelatorio();
}

void TFrmRelatorioOrdem::GerarRelatorio()
{
    // Copied to locals so the worker lambda captures plain values and never reads the form from
    // its thread.
    const QString ordem = FOrdemUUID;
    const bool previa = FPrevia;
    QPointer<TFrmRelatorioOrdem> tela(this);
    RunWithLoading<TRelatorioFeito>(
        this, QStringLiteral("Gerando relatório..."),
        [ordem, previa] {
            TRelatorioFeito feito;
            TDadosRelatorio dados;
            // When the controller fails without a message, the callback never set erro, so a
            // generic not-found message is used instead.
            if (!TRelatorioOrdemController::GetDados(ordem, dados,
                                                     [&feito](const QString& Msg, TMsgDlgType) { feito.erro = Msg; })) {
                if (feito.erro.isEmpty())
                    feito.erro = QStringLiteral("Ordem não encontrada!");
                return feito;
            }
            // The file name is computed even when the PDF comes back empty, but erro is then set
            // and the callback discards both.
            feito.pdf = GerarRelatorioPdf(dados, previa, QDateTime::currentDateTimeUtc());
            feito.nomeArquivo = NomeArquivoRelatorio(dados.OrdemNumero, dados.ClienteNome);
            if (feito.pdf.isEmpty())
                feito.erro = QStringLiteral("Não foi possível gerar o relatório.");
            return feito;
        },
        [tela](TRelatorioFeito feito) {
            // The form may have been destroyed while the worker ran; the QPointer is null then and
            // the whole result is dropped, including any error.
            if (!tela)
                return;
            if (!feito.erro.isEmpty()) {
                ShowMessageDialog(feito.erro, mtError, mbOK);
                return;
            }
            tela->RelatorioGerado(feito.pdf, feito.nomeArquivo);
        });
}

void TFrmRelatorioOrdem::RelatorioGerado(const QByteArray& Pdf, const QString& NomeArquivo)
{
    FPdf = Pdf;
    FNomeArquivo = NomeArquivo;
    // The buffer is closed before its data is replaced and then reopened read-only, because the
    // document reads the PDF through it.
    m_leitura->close();
    m_leitura->setData(FPdf);
    m_leitura->open(QIODevice::ReadOnly);
    m_documento->load(m_leitura);
    sbtn_SalvarPdf->setEnabled(true);
    // Only a concluded order's report is kept with it; a preview would go to the back office as if final.
    sbtn_Anexar->setEnabled(!FPrevia);
}

void TFrmRelatorioOrdem::sbtn_SalvarPdfClick()
{
    // Nothing to save until a report has loaded; the suggested path joins the user's documents
    // folder with the report's file name.
    if (FPdf.isEmpty())
        return;
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QPointer<TFrmRelatorioOrdem> tela(this);
    SalvarArquivo(this, QStringLiteral("PDF|*.pdf"), QDir(pasta).filePath(FNomeArquivo),
                  [tela](const QString& FileName) {
                      // An empty file name writes nothing, and the pointer check covers a form
                      // destroyed while the dialog was open.
                      if (tela && !FileName.isEmpty())
                          tela->GravarEm(FileName);
                  });
}

void TFrmRelatorioOrdem::GravarEm(const QString& FileName)
{
    // The bytes are copied so the write on the worker thread does not depend on the form; an empty
    // erro after GravarArquivo is read as success.
    const QByteArray pdf = FPdf;
    RunWithLoading<QString>(
        this, QStringLiteral("Salvando..."),
        [FileName, pdf] {
            QString erro;
            GravarArquivo(FileName, pdf, erro);
            return erro;
        },
        [](QString erro) {
            if (erro.isEmpty())
                ShowMessageDialog(QStringLiteral("PDF salvo!"), mtInformation, mbOK);
            else
                ShowMessageDialog(QStringLiteral("Falha ao salvar PDF:\r\n") + erro, mtError, mbOK);
        });
}

void TFrmRelatorioOrdem::sbtn_AnexarClick()
{
    // These guards repeat the button's enabled state: with no report loaded yet, or for a preview,
    // nothing is attached.
    if (FPdf.isEmpty() || FPrevia)
        return;
    const QString ordem = FOrdemUUID;
    const QByteArray pdf = FPdf;
    RunWithLoading<bool>(
        this, QStringLiteral("Anexando..."),
        [ordem, pdf] { return TRelatorioOrdemController::AnexarRelatorio(ordem, pdf); },
        [](bool anexado) {
            // The outcome comes from the controller's boolean alone; this callback uses only
            // dialogs, so it does not need the form to still exist.
            if (anexado)
                ShowMessageDialog(QStringLiteral("Relatório anexado à ordem!"), mtInformation, mbOK);
            else
                ShowMessageDialog(QStringLiteral("Falha ao anexar relatório!"), mtError, mbOK);
        });
}
