// The service report kept with its order: one attachment per order on every device and on the
// server, replaced when the report is made again, with the other attachments left alone.
#include "models/RelatorioOrdemModel.h"
#include "ItensAnexosFixture.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "controllers/RelatorioOrdemController.h"

#include <gtest/gtest.h>

namespace {

// Order uuid shared by both devices and the server.
const QString kOrdem = QStringLiteral("{ORDEM-REL-1}");

// Two devices against one server; b->usar() switches the local connection to the second device.
class RelatorioOrdemModelTest : public DoisDispositivosTest {
protected:
    // The order on the device as a run leaves it: with the number the server gave it.
    void InserirOrdemNumerada()
    {
        InserirOrdemLocal(kOrdem);
        // id 1 and Indic_Sync 1 mark the order as already sent and numbered by the server.
        dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET id = 1, Indic_Sync = 1 WHERE ordem_uuid = :o"),
                         {{QStringLiteral("o"), kOrdem}});
    }

    // coluna is joined into the SQL text, so only column names may be passed.
    QVariant RelatorioNoServidor(const QString& coluna)
    {
        return NoServidor(QStringLiteral("SELECT ") + coluna +
                              QStringLiteral(" FROM ordem_servico_anexos WHERE ordem_uuid = :o AND tipo = 'pdf'"),
                          {{QStringLiteral("o"), kOrdem}});
    }
};

} // namespace

TEST_F(RelatorioOrdemModelTest, MakingTheReportAgainReplacesItHereAndOnTheServer)
{
    InserirOrdemServidor(servidor->admin(), kOrdem);
    InserirOrdemNumerada();
    ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(kOrdem, QStringLiteral("foto"), QStringLiteral("Painel"),
                                                        QByteArrayLiteral("foto")));
    ASSERT_TRUE(TRelatorioOrdemController::AnexarRelatorio(kOrdem, QByteArrayLiteral("%PDF primeiro")));
    ASSERT_TRUE(TOrdemServicoIAnexosController::UploadAnexosNaoEnviados(1, QStringLiteral("{TEC-1}"), QString()));
    EXPECT_EQ(RelatorioNoServidor(QStringLiteral("arquivo_anexo")).toByteArray(), QByteArrayLiteral("%PDF primeiro"));

    // Made again and again before the next run, the last one is kept.
    for (const QByteArray& pdf : {QByteArrayLiteral("%PDF rascunho"), QByteArrayLiteral("%PDF revisto")})
        ASSERT_TRUE(TRelatorioOrdemController::AnexarRelatorio(kOrdem, pdf));
    // Four reports made in all on this device; only one report row remains.
    ASSERT_TRUE(TRelatorioOrdemController::AnexarRelatorio(kOrdem, QByteArrayLiteral("%PDF segundo")));
    EXPECT_EQ(TOrdemServicoIAnexosController::GetCount(kOrdem), 2) << "the photo and one report";
    // Indic_Sync 0 puts the replaced report back among the attachments not yet uploaded.
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT Indic_Sync FROM ordem_servico_anexos WHERE tipo = 'pdf'")).toInt(),
              0)
        << "to be sent again";
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT item FROM ordem_servico_anexos WHERE tipo = 'pdf'")).toInt(), 2)
        << "keeps its number";
    ASSERT_TRUE(TOrdemServicoIAnexosController::UploadAnexosNaoEnviados(1, QStringLiteral("{TEC-1}"), QString()));
    // Still two server rows: the upload replaced the report instead of adding one.
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos")).toInt(), 2);
    EXPECT_EQ(RelatorioNoServidor(QStringLiteral("arquivo_anexo")).toByteArray(), QByteArrayLiteral("%PDF segundo"));
    EXPECT_EQ(RelatorioNoServidor(QStringLiteral("descricao")).toString(), QStringLiteral("Relatório de serviço"));

    // Another device making the report of the same order replaces the same attachment.
    b->usar();
    // Device b gets its own copy of the same numbered order.
    InserirOrdemNumerada();
    ASSERT_TRUE(TRelatorioOrdemController::AnexarRelatorio(kOrdem, QByteArrayLiteral("%PDF do outro aparelho")));
    ASSERT_TRUE(TOrdemServicoIAnexosController::UploadAnexosNaoEnviados(1, QStringLiteral("{TEC-1}"), QString()));
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos")).toInt(), 2);
    // The report's item_uuid is RelatorioUUID of the order, the same on both devices, which is why
    // the server still holds two rows.
    EXPECT_EQ(RelatorioNoServidor(QStringLiteral("item_uuid")).toString(), TRelatorioOrdemModel::RelatorioUUID(kOrdem));
}

TEST_F(RelatorioOrdemModelTest, AReportForAnOrderNotOnTheDeviceIsRefusedWithAMessage)
{
    Notificacoes avisos;
    // The order is not on the device: false, one error notification with this prefix, and no
    // attachment row written.
    EXPECT_FALSE(TRelatorioOrdemController::AnexarRelatorio(QStringLiteral("{SEM-ORDEM}"), QByteArrayLiteral("%PDF"),
                                                            avisos.callback()));
    ASSERT_EQ(avisos.textos(mtError).size(), 1);
    EXPECT_TRUE(avisos.textos(mtError).first().startsWith(QStringLiteral("Falha ao Salvar anexo do serviço: ")));
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos")).toInt(), 0);
}
