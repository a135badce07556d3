// The version a device keeps of a record is the one it wrote or received itself: a back-office
// change that lands right after the device's write, or while the device never heard the server's
// answer, is not taken for the device's own; and two changes within one second are two versions.
#include "SincronizacaoTestFixture.h"
#include "TcpProxy.h"

#include "controllers/OrdemServicoController.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "db/Tdm.h"

namespace {

using SincronizacaoVersoesTest = SincronizacaoTelaTest;

const QString kDescricaoNoServidor = QStringLiteral("SELECT descricao FROM ordem_servico WHERE ordem_uuid = :u");

TEST_F(SincronizacaoVersoesTest, AnInsertWhoseAnswerWasLostDoesNotTakeTheBackOfficesLaterChangeForItsOwn)
{
    InserirClienteServidor(QStringLiteral("{CLI-SRV-1}"), 1, QStringLiteral("Padaria Pão Quente Ltda"));
    const OrdemLocal ordem = CriarOrdemCompleta();
    const SqlParams u{{QStringLiteral("u"), ordem.uuid}};
    TcpProxy proxy(quint16(servidor->settings().port));
    UsarPorta(proxy.porta());
    proxy.CortarNaRespostaAoVer("INSERT INTO ordem_servico (id,");
    EXPECT_FALSE(Executar());
    ASSERT_TRUE(proxy.cortado());
    ASSERT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico WHERE ordem_uuid = :u"), u).toInt(), 1)
        << "the insert committed; only its answer was lost";

    // Before the device hears back, the back office corrects the description and the technician
    // changes it too: the version the device knows is the one it inserted, so the clash is seen.
    servidor->admin().exec(
        QStringLiteral("UPDATE ordem_servico SET descricao = 'Corrigida no escritório' WHERE ordem_uuid = :u"), u);
    TOrdemServico editada;
    ASSERT_TRUE(TOrdemServicoController::GetOrdemFromUUID(ordem.uuid, editada));
    editada.Descricao = QStringLiteral("Corrigida pelo técnico");
    ASSERT_TRUE(TOrdemServicoController::Salvar(editada));
    proxy.Reabrir();
    QStringList erros;
    ASSERT_TRUE(Executar(&erros)) << erros.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(NoServidor(kDescricaoNoServidor, u).toString(), QStringLiteral("Corrigida pelo técnico"));
    EXPECT_EQ(NoDispositivo(kDescricaoNoServidor, u).toString(), QStringLiteral("Corrigida pelo técnico"));
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico WHERE ordem_uuid = :u"), u).toInt(), 1);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT GROUP_CONCAT(descricao) FROM ordem_servico_historico WHERE "
                                        "origem = 'servidor'"))
                  .toString(),
              QStringLiteral("Corrigida no escritório"));
}

TEST_F(SincronizacaoVersoesTest, AFileTheBackOfficeReplacesRightAfterTheDevicesUploadReachesTheDevice)
{
    InserirOrdemServidor(QStringLiteral("{OS-SRV-1}"), 40, QStringLiteral("Troca de capacitor"));
    ASSERT_TRUE(Executar());
    const QByteArray doTecnico = PngDeTeste(3);
    ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(QStringLiteral("{OS-SRV-1}"), QStringLiteral("foto"),
                                                        QStringLiteral("Placa"), doTecnico));
    const QString anexo = NoDispositivo(QStringLiteral("SELECT item_uuid FROM ordem_servico_anexos")).toString();
    const QByteArray doEscritorio = PngDeTeste(4);

    TcpProxy proxy(quint16(servidor->settings().port));
    UsarPorta(proxy.porta());
    proxy.AgirNaRespostaAoVer("INSERT INTO ordem_servico_anexos (item, item_uuid", [&] {
        servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_anexos SET arquivo_anexo = :a WHERE item_uuid = :u"),
                               {{QStringLiteral("a"), doEscritorio}, {QStringLiteral("u"), anexo}});
    });
    QStringList erros;
    ASSERT_TRUE(Executar(&erros)) << erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(NoServidor(QStringLiteral("SELECT versao FROM ordem_servico_anexos")).toInt(), 2)
        << "the back office's replacement came after the device's insert";

    ASSERT_TRUE(Executar(&erros)) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos")).toByteArray(),
              doEscritorio);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos")).toByteArray(), doEscritorio);
}

TEST_F(SincronizacaoVersoesTest, ChangesWithinOneSecondAreEachAVersionOfTheirOwn)
{
    const SqlParams u{{QStringLiteral("u"), QStringLiteral("{OS-SRV-1}")}};
    InserirOrdemServidor(QStringLiteral("{OS-SRV-1}"), 40, QStringLiteral("Troca de capacitor"));
    ASSERT_TRUE(Executar());
    // The back office's changes keep the stamp they had, as changes within the same second do.
    const auto mesmoSegundo = [&](const QString& descricao) {
        servidor->admin().exec(QStringLiteral("UPDATE ordem_servico SET descricao = :d, updated_on = updated_on "
                                              "WHERE ordem_uuid = :u"),
                               SqlParams(u).set(QStringLiteral("d"), descricao));
    };
    mesmoSegundo(QStringLiteral("Troca de capacitor e limpeza"));
    ASSERT_TRUE(Executar());
    EXPECT_EQ(NoDispositivo(kDescricaoNoServidor, u).toString(), QStringLiteral("Troca de capacitor e limpeza"));

    // Each back-office version the technician's change replaces is kept, however close in time.
    for (const QString& escritorio : {QStringLiteral("Primeira do escritório"), QStringLiteral("Segunda do escritório")}) {
        mesmoSegundo(escritorio);
        TOrdemServico ordem;
        ASSERT_TRUE(TOrdemServicoController::GetOrdemFromUUID(QStringLiteral("{OS-SRV-1}"), ordem));
        ordem.Descricao = QStringLiteral("Do técnico, depois da ") + escritorio;
        ASSERT_TRUE(TOrdemServicoController::Salvar(ordem));
        QStringList erros;
        ASSERT_TRUE(Executar(&erros)) << erros.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT GROUP_CONCAT(descricao ORDER BY versao SEPARATOR ' | ') FROM "
                                        "ordem_servico_historico WHERE origem = 'servidor'"))
                  .toString(),
              QStringLiteral("Primeira do escritório | Segunda do escritório"));
    EXPECT_EQ(NoServidor(kDescricaoNoServidor, u).toString(),
              QStringLiteral("Do técnico, depois da Segunda do escritório"));
}

} // namespace
