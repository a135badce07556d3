// An attachment coming down a block at a time. The server goes away: the device keeps none of the
// blocks it had, neither as a new row nor over the version it held, and the next run fetches the
// file whole. The file changes on the server: the device starts it again and keeps the new one.
#include "SincronizacaoTestFixture.h"
#include "TcpProxy.h"

#include "db/Tdm.h"
#include "support/BytesAleatorios.h"
#include "support/ScopedEnv.h"

#include <QtEndian>

namespace {

constexpr qint64 kBloco = 64 * 1024;
const QString kAnexo = QStringLiteral("{AN-GRANDE}");

// The parameters of the device's request for the block that starts at Desde (0-based), as the
// binary protocol carries them: the 1-based position and the length as 8-byte integers, then the
// attachment's uuid as a length-prefixed string.
QByteArray PedidoDoBloco(qint64 Desde)
{
    QByteArray pedido(16, Qt::Uninitialized);
    qToLittleEndian<qint64>(Desde + 1, pedido.data());
    qToLittleEndian<qint64>(kBloco, pedido.data() + 8);
    const QByteArray uuid = kAnexo.toUtf8();
    return pedido + char(uuid.size()) + uuid;
}

class AnexoEmBlocosCorteTest : public SincronizacaoTelaTest {
protected:
    void SetUp() override
    {
        blocos.Set("TARVIK_ANEXO_BLOCO_KB", "64");
        SincronizacaoTelaTest::SetUp();
    }
    QVariant ArquivoNoDispositivo()
    {
        return NoDispositivo(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE item_uuid = :u"),
                             {{QStringLiteral("u"), kAnexo}});
    }
    ScopedEnv blocos;
};

TEST_F(AnexoEmBlocosCorteTest, ACutBetweenBlocksKeepsNoPartOfTheFileAndTheNextRunFetchesItWhole)
{
    InserirOrdemServidor(QStringLiteral("{OS-SRV-1}"), 40, QStringLiteral("Troca de capacitor"));
    const QByteArray primeira = BytesAleatorios(10 * kBloco + 7, 21);
    InserirAnexoServidor(kAnexo, QStringLiteral("{OS-SRV-1}"), primeira);
    TcpProxy proxy(quint16(servidor->settings().port));
    UsarPorta(proxy.porta());

    // Asked for the fifth block, after four were written in place.
    proxy.CortarAoVer(PedidoDoBloco(4 * kBloco));
    EXPECT_FALSE(Executar());
    ASSERT_TRUE(proxy.cortado());
    EXPECT_EQ(
        NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico WHERE ordem_uuid = '{OS-SRV-1}'")).toInt(), 1);
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos")).toInt(), 0);
    proxy.Reabrir();
    QStringList erros;
    ASSERT_TRUE(Executar(&erros)) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ArquivoNoDispositivo().toByteArray() == primeira);

    // A new version on the server, cut short the same way: the device keeps the one it has, whole.
    const QByteArray segunda = BytesAleatorios(7 * kBloco + 3, 22);
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_anexos SET arquivo_anexo = :b, "
                                          "updated_on = updated_on + INTERVAL 1 HOUR WHERE item_uuid = :u"),
                           {{QStringLiteral("b"), segunda}, {QStringLiteral("u"), kAnexo}});
    proxy.Reabrir();
    proxy.CortarAoVer(PedidoDoBloco(4 * kBloco));
    EXPECT_FALSE(Executar());
    ASSERT_TRUE(proxy.cortado());
    EXPECT_TRUE(ArquivoNoDispositivo().toByteArray() == primeira);
    proxy.Reabrir();
    ASSERT_TRUE(Executar(&erros)) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ArquivoNoDispositivo().toByteArray() == segunda);
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT Indic_Sync FROM ordem_servico_anexos")).toInt(), 1);
}

TEST_F(AnexoEmBlocosCorteTest, AFileChangedOnTheServerBetweenBlocksIsFetchedAgainFromItsStart)
{
    InserirOrdemServidor(QStringLiteral("{OS-SRV-1}"), 40, QStringLiteral("Troca de capacitor"));
    InserirAnexoServidor(kAnexo, QStringLiteral("{OS-SRV-1}"), BytesAleatorios(10 * kBloco + 7, 31));
    TcpProxy proxy(quint16(servidor->settings().port));
    UsarPorta(proxy.porta());

    // The back office replaces the file while the device is half-way through it.
    const QByteArray nova = BytesAleatorios(6 * kBloco + 5, 32);
    proxy.AgirAoVer(PedidoDoBloco(4 * kBloco), [&] {
        servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_anexos SET arquivo_anexo = :b, "
                                              "updated_on = updated_on + INTERVAL 1 HOUR WHERE item_uuid = :u"),
                               {{QStringLiteral("b"), nova}, {QStringLiteral("u"), kAnexo}});
    });
    QStringList erros;
    ASSERT_TRUE(Executar(&erros)) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ArquivoNoDispositivo().toByteArray() == nova);
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT Indic_Sync FROM ordem_servico_anexos")).toInt(), 1);
}

} // namespace
