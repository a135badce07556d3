// The central server goes away at every statement of a run in turn, before the statement reaches
// it or after it ran it but before its answer got back. After each fault the next run completes,
// and the server and the device hold the same orders, items and attachments, each once, every
// order numbered, nothing left pending.
#include "SincronizacaoTestFixture.h"
#include "TcpProxy.h"

#include "controllers/DispositivoController.h"
#include "controllers/OrdemServicoController.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "controllers/OrdemServicoItensController.h"
#include "db/Tdm.h"
#include "views/ThreadSincronizacao.h"

#include <QCryptographicHash>
#include <QMutex>

#include <ostream>

namespace {

// At least the statements of the faulted run of this scenario (23 when last counted).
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

// A value as both databases can show it: numbers with four decimals, bytes by their digest, an empty
// file like a missing one.
QString Resumo(const QString& coluna, const QVariant& valor)
{
    if (coluna == QLatin1String("quantidade") || coluna == QLatin1String("valor_unitario"))
        return QString::number(valor.toDouble(), 'f', 4);
    if (valor.userType() == QMetaType::QByteArray) {
        const QByteArray bytes = valor.toByteArray();
        return bytes.isEmpty() ? QString()
                               : QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
    return valor.toString();
}

// The rows of a table as sorted lines of the given columns, comparable between the two databases.
QStringList Linhas(TDbConnection& conexao, const QString& sql, const QStringList& colunas)
{
    const TMemTable tabela = conexao.query(sql);
    QStringList linhas;
    for (int i = 0; i < tabela.rowCount(); ++i) {
        QStringList campos;
        for (const QString& c : colunas)
            campos << Resumo(c, tabela.value(i, c));
        linhas << campos.join(QLatin1Char('|'));
    }
    linhas.sort();
    return linhas;
}

const QStringList kColunasOrdem = {"ordem_uuid",   "id",           "status",         "descricao",
                                   "cliente_uuid", "tecnico_uuid", "assinatura_Tec", "assinatura_Cli"};
const QStringList kColunasItem = {"item_uuid", "ordem_uuid", "item",          "prodserver_uuid",
                                  "descricao", "quantidade", "valor_unitario"};
const QStringList kColunasAnexo = {"item_uuid", "ordem_uuid", "tipo", "descricao", "arquivo_anexo"};

class SincronizacaoFalhasTest : public SincronizacaoTelaTest, public ::testing::WithParamInterface<Falha> {
protected:
    // One run of every group on its own thread, as the synchronisation screen starts it.
    bool Executar(QStringList* erros = nullptr)
    {
        QMutex guarda;
        bool falhou = false;
        TThreadSincronizacao run(7, kTecnico, TGruposSincronizacao{},
                                 [&](const QString& Msg, TMsgDlgType Kind) {
                                     if (Kind != mtError)
                                         return;
                                     QMutexLocker trava(&guarda);
                                     falhou = true;
                                     if (erros)
                                         *erros << Msg;
                                 },
                                 {});
        run.start();
        EXPECT_TRUE(WaitUntil([&] { return run.isFinished(); }));
        run.wait();
        return !falhou && !run.TerminouComErro();
    }

    QStringList Estado(TDbConnection& conexao, const QString& tabela, const QStringList& colunas)
    {
        return Linhas(conexao, QStringLiteral("SELECT * FROM ") + tabela, colunas);
    }
};

TEST_P(SincronizacaoFalhasTest, NextRunEndsInTheSameStateOnBothSides)
{
    const Falha falha = GetParam();
    InserirClienteServidor(QStringLiteral("{CLI-SRV-1}"), 1, QStringLiteral("Padaria Pão Quente Ltda"));
    InserirProdutoServidor(QStringLiteral("{PS-1}"), QStringLiteral("Split 12000 BTU"), 1850);
    InserirOrdemServidor(QStringLiteral("{OS-SRV-1}"), 40, QStringLiteral("Troca de capacitor"));
    InserirItemServidor(QStringLiteral("{IT-SRV-1}"), QStringLiteral("{OS-SRV-1}"), QStringLiteral("Capacitor 35uF"));
    InserirAnexoServidor(QStringLiteral("{AN-SRV-1}"), QStringLiteral("{OS-SRV-1}"), PngDeTeste(9));
    const OrdemLocal primeira = CriarOrdemCompleta();

    TcpProxy proxy(quint16(servidor->settings().port));
    UsarPorta(proxy.porta());
    ASSERT_TRUE(Executar());

    // Work of a day on both sides: the device changes what it sent and adds more, the back office
    // changes the server's order and gives it one more item.
    TOrdemServico ordem;
    ASSERT_TRUE(TOrdemServicoController::GetOrdemFromUUID(primeira.uuid, ordem));
    ordem.Descricao = QStringLiteral("INSTALAÇÃO DE SPLIT E DRENO");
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

    proxy.Reabrir();
    proxy.CortarNoComando(falha.comando, falha.momento);
    const bool completou = Executar();
    EXPECT_EQ(completou, !proxy.cortado()) << "a run the server left is never reported as done";
    const int comandos = proxy.comandos();
    EXPECT_LE(comandos, kComandosDaExecucao) << "a longer run: widen the range of faults";
    proxy.Reabrir();
    QStringList erros;
    EXPECT_TRUE(Executar(&erros)) << erros.join(QLatin1Char('\n')).toStdString();

    TDbConnection& central = servidor->admin();
    TDbConnection& local = dm->conexao;
    const QStringList ordens = Estado(central, QStringLiteral("ordem_servico"), kColunasOrdem);
    EXPECT_EQ(ordens.size(), 3);
    EXPECT_EQ(Estado(local, QStringLiteral("ordem_servico"), kColunasOrdem), ordens);
    const QStringList itens = Estado(central, QStringLiteral("ordem_servico_itens"), kColunasItem);
    EXPECT_EQ(itens.size(), 5);
    EXPECT_EQ(Estado(local, QStringLiteral("ordem_servico_itens"), kColunasItem), itens);
    const QStringList anexos = Estado(central, QStringLiteral("ordem_servico_anexos"), kColunasAnexo);
    EXPECT_EQ(anexos.size(), 3);
    EXPECT_EQ(Estado(local, QStringLiteral("ordem_servico_anexos"), kColunasAnexo), anexos);

    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico WHERE id = 0 OR Indic_Sync <> 1")), 0);
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens WHERE Indic_Sync <> 1")), 0);
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE Indic_Sync <> 1")), 0);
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
