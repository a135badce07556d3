// The central server goes away at every statement of a run in turn, before the statement reaches
// it or after it ran it but before its answer got back. After each fault the next run completes,
// and the server and the device hold the same orders, items and attachments, each once, every
// order numbered, nothing left pending.
#include "EstadoSincronizado.h"
#include "SincronizacaoTestFixture.h"
#include "TcpProxy.h"

#include "controllers/DispositivoController.h"
#include "controllers/OrdemServicoController.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "controllers/OrdemServicoItensController.h"
#include "db/Tdm.h"
#include "models/PendenciasSincModel.h"

#include <ostream>

namespace {

// At least the statements of the faulted run of this scenario (22 when last counted).
constexpr int kComandosDaExecucao = 30;

struct Falha {
    TcpProxy::TMomento momento;
    int comando;
};

void PrintTo(const Falha& f, std::ostream* os)
{
    *os << (f.momento == TcpProxy::TMomento::AntesDoServidor ? "server gone before statement "
                                                             : "answer lost after statement ")
        << f.comando;
}

class SincronizacaoFalhasTest : public SincronizacaoTelaTest, public ::testing::WithParamInterface<Falha> {};

TEST_P(SincronizacaoFalhasTest, NextRunEndsInTheSameStateOnBothSides)
{
    const Falha falha = GetParam();
    InserirClienteServidor(QStringLiteral("{CLI-SRV-1}"), 1, QStringLiteral("Padaria Pão Quente Ltda"));
    InserirClienteServidor(QStringLiteral("{CLI-SRV-2}"), 2, QStringLiteral("Oficina Dois Irmãos"));
    InserirProdutoServidor(QStringLiteral("{PS-1}"), QStringLiteral("Split 12000 BTU"), 1850);
    InserirOrdemServidor(QStringLiteral("{OS-SRV-1}"), 40, QStringLiteral("Troca de capacitor"));
    InserirItemServidor(QStringLiteral("{IT-SRV-1}"), QStringLiteral("{OS-SRV-1}"), QStringLiteral("Capacitor 35uF"));
    InserirAnexoServidor(QStringLiteral("{AN-SRV-1}"), QStringLiteral("{OS-SRV-1}"), PngDeTeste(9));
    const OrdemLocal primeira = CriarOrdemCompleta();

    TcpProxy proxy(quint16(servidor->settings().port));
    UsarPorta(proxy.porta());
    ASSERT_TRUE(Executar());

    // Work of a day on both sides: the device changes what it sent (its client too) and adds more,
    // the back office changes the server's order, gives it one more item and edits a client.
    TOrdemServico ordem;
    ASSERT_TRUE(TOrdemServicoController::GetOrdemFromUUID(primeira.uuid, ordem));
    ordem.Descricao = QStringLiteral("INSTALAÇÃO DE SPLIT E DRENO");
    ordem.Cliente_Uuid = QStringLiteral("{CLI-SRV-2}");
    ASSERT_TRUE(TOrdemServicoController::Salvar(ordem));
    const QString itemAlterado =
        NoDispositivo(QStringLiteral("SELECT item_uuid FROM ordem_servico_itens WHERE ordem_uuid = :u AND item = 1"),
                      {{QStringLiteral("u"), primeira.uuid}})
            .toString();
    ASSERT_TRUE(TItemServicoController::Atualizar(itemAlterado, QStringLiteral("{PS-1}"), QStringLiteral("produto"),
                                                  QStringLiteral("Split 12000 BTU"), 3, 1790.0));
    ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(primeira.uuid, QStringLiteral("pdf"), QStringLiteral("Laudo"),
                                                        QByteArray(300 * 1024, 'L')));
    TOrdemServico nova;
    nova.EmpresaID = 7;
    nova.Tecnico_Uuid = kTecnico;
    nova.Cliente_Uuid = QStringLiteral("{CLI-SRV-1}");
    nova.Descricao = QStringLiteral("PREVENTIVA MENSAL");
    nova.Status = QStringLiteral("ABERTA");
    nova.Created_by = TDispositivoController::GetDispositivoKey(7);
    ASSERT_TRUE(TOrdemServicoController::Salvar(nova));
    const QString novaUuid =
        NoDispositivo(QStringLiteral("SELECT ordem_uuid FROM ordem_servico WHERE descricao = 'PREVENTIVA MENSAL'"))
            .toString();
    ASSERT_TRUE(TItemServicoController::Inserir(novaUuid, QStringLiteral("{PS-1}"), QStringLiteral("produto"),
                                                QStringLiteral("Filtro"), 2, 35.0));
    servidor->admin().exec(
        QStringLiteral("UPDATE ordem_servico SET descricao = 'TROCA DE CAPACITOR E LIMPEZA', status = 'EM_ANDAMENTO' "
                       "WHERE ordem_uuid = '{OS-SRV-1}'"));
    InserirItemServidor(QStringLiteral("{IT-SRV-2}"), QStringLiteral("{OS-SRV-1}"), QStringLiteral("Limpeza"));
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_itens SET item = 2 WHERE item_uuid = '{IT-SRV-2}'"));
    servidor->admin().exec(
        QStringLiteral("UPDATE clientes SET Razao = 'Padaria Pão Quente & Cia' WHERE cliente_uuid = '{CLI-SRV-1}'"));
    // And one item of a kind the device refuses, which waits on the device's list.
    InserirItemServidor(QStringLiteral("{IT-BRINDE}"), QStringLiteral("{OS-SRV-1}"), QStringLiteral("Brinde"));
    servidor->admin().exec(
        QStringLiteral("UPDATE ordem_servico_itens SET item = 3, tipo = 'brinde' WHERE item_uuid = '{IT-BRINDE}'"));

    proxy.Reabrir();
    proxy.CortarNoComando(falha.comando, falha.momento);
    const bool completou = Executar();
    EXPECT_EQ(completou, !proxy.cortado()) << "a run the server left is never reported as done";
    const int comandos = proxy.comandos();
    EXPECT_LE(comandos, kComandosDaExecucao) << "a longer run: widen the range of faults";
    proxy.Reabrir();
    QStringList erros;
    EXPECT_TRUE(Executar(&erros)) << erros.join(QLatin1Char('\n')).toStdString();

    EstadoSincronizado central = Estado(servidor->admin(), {kTecnico});
    EXPECT_EQ(central.ordens.size(), 3);
    EXPECT_EQ(central.itens.size(), 6);
    EXPECT_EQ(central.anexos.size(), 3);
    // Everything but the refused item is equal on both sides; that one waits, once.
    EXPECT_EQ(
        central.itens.removeIf([](const QString& linha) { return linha.contains(QStringLiteral("{IT-BRINDE}")); }), 1);
    EXPECT_EQ(Estado(dm->conexao, {kTecnico}), central);
    EXPECT_EQ(
        TPendenciasSincModel::Uuids(QStringLiteral("ordem_servico_itens"), TPendenciasSincModel::Recebimento, kTecnico),
        QStringList{QStringLiteral("{IT-BRINDE}")});
    EXPECT_EQ(PendentesNoAparelho(dm->conexao), 0);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT cliente_uuid FROM ordem_servico WHERE ordem_uuid = :u"),
                         {{QStringLiteral("u"), primeira.uuid}})
                  .toString(),
              QStringLiteral("{CLI-SRV-2}"));
    // The back office's client edit holds on both sides: a received client is never sent back.
    const QString razao = QStringLiteral("SELECT Razao FROM clientes WHERE cliente_uuid = '{CLI-SRV-1}'");
    EXPECT_EQ(NoServidor(razao).toString(), QStringLiteral("Padaria Pão Quente & Cia"));
    EXPECT_EQ(NoDispositivo(razao).toString(), QStringLiteral("Padaria Pão Quente & Cia"));
    // The company's numbers went to the device's two orders, one each, in the order they were made.
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = :u"),
                         {{QStringLiteral("u"), novaUuid}})
                  .toInt(),
              NoServidor(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = :u"),
                         {{QStringLiteral("u"), primeira.uuid}})
                      .toInt() +
                  1);
}

std::vector<Falha> TodasAsFalhas()
{
    std::vector<Falha> falhas;
    for (TcpProxy::TMomento momento : {TcpProxy::TMomento::AntesDoServidor, TcpProxy::TMomento::AntesDaResposta})
        for (int comando = 1; comando <= kComandosDaExecucao; ++comando)
            falhas.push_back({momento, comando});
    return falhas;
}

INSTANTIATE_TEST_SUITE_P(, SincronizacaoFalhasTest, ::testing::ValuesIn(TodasAsFalhas()),
                         [](const ::testing::TestParamInfo<Falha>& caso) {
                             return std::string(caso.param.momento == TcpProxy::TMomento::AntesDoServidor
                                                    ? "ServerGoneBeforeStatement"
                                                    : "AnswerLostAfterStatement") +
                                    std::to_string(caso.param.comando);
                         });

} // namespace
