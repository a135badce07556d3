// A report made at the client's site before the order had its number: it shows a provisional
// reference, and the run that numbers the order sends the back office the report bearing the number.
#include "SincronizacaoTestFixture.h"
#include "support/PdfFerramentas.h"

#include "db/Tdm.h"
#include "documentos/RelatorioPdf.h"
#include "models/RelatorioOrdemModel.h"
#include "ui/Dialogs.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkRectangle.h"
#include "views/FrmRelatorioOrdem.h"
#include "views/FrmSincronizacao.h"

#include <QCoreApplication>
#include <QPdfDocument>

namespace {

// Builds the screenshot folder path beside the application's directory; the trailing slash lets
// callers append a file name prefix directly.
QString Pasta()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/");
}

} // namespace

TEST_F(SincronizacaoTelaTest, AReportAttachedBeforeTheOrderHadItsNumberReachesTheServerNumbered)
{
    InserirClienteServidor(QStringLiteral("{CLI-SRV-1}"), 1, QStringLiteral("Padaria Pão Quente Ltda"));
    const OrdemLocal ordem = CriarOrdemCompleta();
    // The order is set to CONCLUIDA straight in the device database before the report form opens
    // on it.
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET status = 'CONCLUIDA' WHERE ordem_uuid = :u"),
                     {{QStringLiteral("u"), ordem.uuid}});
    const QString referencia = QStringLiteral("Ref. provisória: ") + ReferenciaProvisoria(ordem.uuid);
    // Pins the provisional reference to 8 characters, so the text search below looks for a code of
    // fixed length after the label.
    ASSERT_EQ(ReferenciaProvisoria(ordem.uuid).size(), 8);

    // Offline at the client's site: the report is made and attached.
    auto* relatorio = new TFrmRelatorioOrdem;
    relatorio->setOrdemUUID(ordem.uuid);
    relatorio->ShowModal();
    // Waits until the form's document reports Ready before its PDF bytes are read as text; a
    // failed wait stops the test here.
    ASSERT_TRUE(WaitUntil([relatorio] { return relatorio->Documento()->status() == QPdfDocument::Status::Ready; }));
    const QString noDispositivo = TextoDoPdf(relatorio->Pdf());
    EXPECT_TRUE(noDispositivo.contains(referencia)) << noDispositivo.toStdString();
    // The device copy must carry no order number yet, only the provisional reference.
    EXPECT_FALSE(noDispositivo.contains(QStringLiteral("OS Nº")));
    // Writes each page as an image under the screenshot folder, with the given name prefix.
    PaginasEmPng(relatorio->Pdf(), Pasta() + QStringLiteral("relatorio-provisorio"), 80);
    Tocar(relatorio->sbtn_Anexar);
    // Touching attach raises a message dialog; the test checks its text, confirms it and waits for
    // it to close before closing the form.
    ASSERT_TRUE(WaitUntil([] { return TTvkMessageDialog::Visible() != nullptr; }));
    EXPECT_EQ(TTvkMessageDialog::Visible()->Message(), QStringLiteral("Relatório anexado à ordem!"));
    Tocar(TTvkMessageDialog::Visible()->Button(mrOk));
    ASSERT_TRUE(WaitUntil([] { return TTvkMessageDialog::Visible() == nullptr; }));
    relatorio->close();
    // The attachment's key comes from the model, derived from the order UUID. The same parameter
    // set finds the row both on the device and on the server.
    const SqlParams anexo{{QStringLiteral("r"), TRelatorioOrdemModel::RelatorioUUID(ordem.uuid)}};
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT descricao FROM ordem_servico_anexos WHERE item_uuid = :r"), anexo),
              QStringLiteral("Relatório de serviço (provisório)"));

    // Back online, one run numbers the order and sends the report made again with that number.
    const ExecucaoVista vista = Sincronizar(AbrirTela());
    EXPECT_EQ(vista.dialogos,
              (QList<DialogoVisto>{{QStringLiteral("Sincronização concluida com sucesso.."), mtInformation}}));
    // The number the server gave the order is its id there, read by the order's UUID.
    const int numero = NoServidor(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = :u"),
                                  {{QStringLiteral("u"), ordem.uuid}})
                           .toInt();
    ASSERT_GT(numero, 0);
    const QByteArray copiaDoServidor =
        NoServidor(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE item_uuid = :r"), anexo)
            .toByteArray();
    const QString noServidor = TextoDoPdf(copiaDoServidor);
    PaginasEmPng(copiaDoServidor, Pasta() + QStringLiteral("relatorio-numerado-servidor"), 80);
    // Pads the number to six digits with zeros, e.g. 42 gives "OS Nº 000042".
    EXPECT_TRUE(noServidor.contains(QStringLiteral("OS Nº %1").arg(numero, 6, 10, QLatin1Char('0'))))
        << noServidor.toStdString();
    EXPECT_FALSE(noServidor.contains(QStringLiteral("provisória"))) << noServidor.toStdString();
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT descricao FROM ordem_servico_anexos WHERE item_uuid = :r"), anexo),
              QStringLiteral("Relatório de serviço"));
    // Indic_Sync equal to 1 on the device marks the attachment as already sent.
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT Indic_Sync FROM ordem_servico_anexos WHERE item_uuid = :r"), anexo)
                  .toInt(),
              1)
        << "sent in the same run";
    // Exactly one pdf attachment exists on the server for the order, so the numbered report did
    // not arrive as a second attachment beside the provisional one.
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE ordem_uuid = :u AND tipo = "
                                        "'pdf'"),
                         {{QStringLiteral("u"), ordem.uuid}})
                  .toInt(),
              1);
}
