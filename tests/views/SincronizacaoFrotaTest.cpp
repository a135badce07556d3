// Synchronisation across a real fleet: several devices of one company (each its own data folder and
// local file) against one central database, technicians sharing devices, changes made offline or
// under a slow clock, back-office edits, runs killed half-way and files of an older version. Each
// case ends with the devices holding what the server holds, and nothing left to send.
#include "FrotaFixture.h"
#include "TcpProxy.h"

#include "controllers/ConfigLocalController.h"
#include "controllers/OrdemServicoController.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "controllers/OrdemServicoItensController.h"
#include "controllers/StartupController.h"

#include <QMap>
#include <QProcess>
#include <QTest>

namespace {

const QString kCnpj = QStringLiteral("12ABC34501DE35");

struct Atraso {
    const char* nome;
    int segundos; // how far behind the other devices the stamps of the changes are
};

class AlteracaoAtrasadaTest : public FrotaTest, public ::testing::WithParamInterface<Atraso> {};

// Changes made on A while it was offline, or under A's slow clock, carry stamps older than B's
// last run; they must still reach B.
TEST_P(AlteracaoAtrasadaTest, ChangesOfADeviceBehindInTimeReachTheOtherDevice)
{
    OrdemComItemEFoto(QStringLiteral("{OS-1}"), 1, kTecnicoA);
    Aparelho& a = NovoAparelho();
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    Aparelho& b = NovoAparelho();
    ASSERT_TRUE(Sincronizar(b, kTecnicoA)) << falhas.join('\n').toStdString();

    Usar(a);
    TOrdemServico ordem;
    ASSERT_TRUE(TOrdemServicoController::GetOrdemFromUUID(QStringLiteral("{OS-1}"), ordem));
    ordem.Descricao = QStringLiteral("TROCA DE CAPACITOR E LIMPEZA");
    ASSERT_TRUE(TOrdemServicoController::Salvar(ordem));
    ASSERT_TRUE(TItemServicoController::Atualizar(QStringLiteral("{OS-1}-IT"), QStringLiteral("{PS-1}"),
                                                  QStringLiteral("produto"), QStringLiteral("Capacitor 45uF"), 2, 95));
    ASSERT_TRUE(TOrdemServicoIAnexosController::Inserir(QStringLiteral("{OS-1}"), QStringLiteral("foto"),
                                                        QStringLiteral("Depois"), Foto(2)));
    const QString atraso = QStringLiteral("%1 seconds").arg(GetParam().segundos);
    for (const char* tabela : {"ordem_servico", "ordem_servico_itens", "ordem_servico_anexos"})
        dm->conexao.exec(QStringLiteral("UPDATE %1 SET created_on = CASE WHEN created_on = updated_on THEN "
                                        "datetime(created_on, :atraso) ELSE created_on END, updated_on = "
                                        "datetime(updated_on, :atraso) WHERE Indic_Sync = 0")
                             .arg(QString::fromLatin1(tabela)),
                         {{QStringLiteral("atraso"), atraso}});

    ASSERT_TRUE(Sincronizar(b, kTecnicoA)) << falhas.join('\n').toStdString();
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    ASSERT_TRUE(Sincronizar(b, kTecnicoA)) << falhas.join('\n').toStdString();

    const EstadoSincronizado central = Estado(servidor->admin(), {kTecnicoA});
    EXPECT_EQ(central.ordens.size(), 1);
    EXPECT_EQ(central.itens.size(), 1);
    EXPECT_EQ(central.anexos.size(), 2);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT descricao FROM ordem_servico_itens")).toString(),
              QStringLiteral("Capacitor 45uF"));
    ConferirEmDia(a, {kTecnicoA});
    ConferirEmDia(b, {kTecnicoA});
    EXPECT_EQ(NoAparelho(QStringLiteral("SELECT descricao FROM ordem_servico")).toString(),
              QStringLiteral("TROCA DE CAPACITOR E LIMPEZA"));
}

INSTANTIATE_TEST_SUITE_P(, AlteracaoAtrasadaTest,
                         ::testing::Values(Atraso{"MadeOfflineTenMinutesBeforeTheOtherRan", -600},
                                           Atraso{"DeviceClockTwoHoursBehindTheServer", -7200}),
                         [](const ::testing::TestParamInfo<Atraso>& caso) { return std::string(caso.param.nome); });

using SincronizacaoFrotaTest = FrotaTest;

TEST_F(SincronizacaoFrotaTest, AClientChosenOnTheDeviceForAnOrderAlreadyOnTheServerIsKept)
{
    Aparelho& a = NovoAparelho();
    const QString uuid = CriarOrdemNoAparelho(kTecnicoA, QStringLiteral("Instalação de split"));
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();

    TOrdemServico ordem;
    ASSERT_TRUE(TOrdemServicoController::GetOrdemFromUUID(uuid, ordem));
    ordem.Cliente_Uuid = QStringLiteral("{CLI-2}");
    ASSERT_TRUE(TOrdemServicoController::Salvar(ordem));
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    Aparelho& b = NovoAparelho();
    ASSERT_TRUE(Sincronizar(b, kTecnicoA)) << falhas.join('\n').toStdString();

    const QString cliente = QStringLiteral("SELECT cliente_uuid FROM ordem_servico WHERE ordem_uuid = :u");
    EXPECT_EQ(NoServidor(cliente, {{QStringLiteral("u"), uuid}}).toString(), QStringLiteral("{CLI-2}"));
    ConferirEmDia(a, {kTecnicoA});
    EXPECT_EQ(NoAparelho(cliente, {{QStringLiteral("u"), uuid}}).toString(), QStringLiteral("{CLI-2}"));
    ConferirEmDia(b, {kTecnicoA});
}

TEST_F(SincronizacaoFrotaTest, BackOfficeClientEditsAroundARunAreNeverOverwrittenByTheDevice)
{
    Aparelho& a = NovoAparelho();
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    const QString editar = QStringLiteral("UPDATE clientes SET Razao = :razao, updated_on = CURRENT_TIMESTAMP - "
                                          "INTERVAL :segundos SECOND WHERE cliente_uuid = '{CLI-1}'");
    // In the minute before the next run, then after it.
    servidor->admin().exec(editar, {{QStringLiteral("razao"), QStringLiteral("Padaria Pão Quente & Cia")},
                                    {QStringLiteral("segundos"), 30}});
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    servidor->admin().exec(editar, {{QStringLiteral("razao"), QStringLiteral("Padaria e Confeitaria Pão Quente")},
                                    {QStringLiteral("segundos"), 0}});
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();

    const QString cliente = QStringLiteral("SELECT Razao FROM clientes WHERE cliente_uuid = '{CLI-1}'");
    EXPECT_EQ(NoServidor(cliente).toString(), QStringLiteral("Padaria e Confeitaria Pão Quente"));
    EXPECT_EQ(NoAparelho(cliente).toString(), QStringLiteral("Padaria e Confeitaria Pão Quente"));
    EXPECT_TRUE(NoServidor(QStringLiteral("SELECT created_by FROM clientes WHERE cliente_uuid = '{CLI-1}'")).isNull())
        << "the client's creator is the back office's";
    ConferirEmDia(a, {kTecnicoA});
}

// The back office and the technician change the same order between two runs. The device's version
// wins, the back office's is kept in the server's history (signed by the device and technician), and
// the run names the order. Only the server's stamps are compared: a device clock an hour slow changes
// nothing, and a run with nothing changed adds nothing to the history.
TEST_F(SincronizacaoFrotaTest, AnOrderChangedInTheBackOfficeAndOnTheDeviceKeepsTheBackOfficeVersionInTheHistory)
{
    Aparelho& a = NovoAparelho();
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    const QString uuid = CriarOrdemNoAparelho(kTecnicoA, QStringLiteral("Ordem disputada"));
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    const int numero =
        NoAparelho(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = :u"), {{QStringLiteral("u"), uuid}})
            .toInt();
    EXPECT_TRUE(ultimoResumo.Conflitos().isEmpty());

    // A few seconds after the run, by the server's clock.
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico SET descricao = 'Versão do escritório', "
                                          "status = 'EM_ANDAMENTO', updated_on = CURRENT_TIMESTAMP + INTERVAL 5 SECOND "
                                          "WHERE ordem_uuid = :u"),
                           {{QStringLiteral("u"), uuid}});
    TOrdemServico ordem;
    ASSERT_TRUE(TOrdemServicoController::GetOrdemFromUUID(uuid, ordem));
    ordem.Descricao = QStringLiteral("Versão do técnico");
    ASSERT_TRUE(TOrdemServicoController::Salvar(ordem));
    // The device's clock runs an hour slow.
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET updated_on = datetime(updated_on, '-1 hour')"));
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();

    EXPECT_EQ(NoServidor(QStringLiteral("SELECT descricao FROM ordem_servico WHERE ordem_uuid = :u"),
                         {{QStringLiteral("u"), uuid}})
                  .toString(),
              QStringLiteral("Versão do técnico"));
    const QString historico =
        QStringLiteral("SELECT CONCAT_WS('|', descricao, status, substituida_por_tecnico, substituida_por_dispositivo) "
                       "FROM ordem_servico_historico WHERE ordem_uuid = :u");
    const QString chave = NoAparelho(QStringLiteral("SELECT created_by FROM ordem_servico WHERE ordem_uuid = :u"),
                                     {{QStringLiteral("u"), uuid}})
                              .toString();
    EXPECT_EQ(NoServidor(historico, {{QStringLiteral("u"), uuid}}).toString(),
              QStringLiteral("Versão do escritório|EM_ANDAMENTO|") + kTecnicoA + QLatin1Char('|') + chave);
    EXPECT_EQ(
        ultimoResumo.Conflitos(),
        QStringList{QStringLiteral("OS %1: alterada também no escritório; versão do dispositivo enviada").arg(numero)});
    EXPECT_FALSE(ultimoResumo.Limpo());

    // The device edits again with no back-office change in between: no history, no conflict.
    ASSERT_TRUE(TOrdemServicoController::GetOrdemFromUUID(uuid, ordem));
    ordem.Descricao = QStringLiteral("Versão do técnico, revista");
    ASSERT_TRUE(TOrdemServicoController::Salvar(ordem));
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    EXPECT_TRUE(ultimoResumo.Limpo());
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_historico")).toInt(), 1);
    ConferirEmDia(a, {kTecnicoA});
}

TEST_F(SincronizacaoFrotaTest, AnOrderReassignedToATechnicianWhoseDeviceRanArrivesWithItsItemsAndFiles)
{
    Aparelho& b = NovoAparelho();
    ASSERT_TRUE(Sincronizar(b, kTecnicoB)) << falhas.join('\n').toStdString();
    OrdemComItemEFoto(QStringLiteral("{OS-A}"), 1, kTecnicoA);
    for (const char* tabela : {"ordem_servico", "ordem_servico_itens", "ordem_servico_anexos"})
        servidor->admin().exec(QStringLiteral("UPDATE %1 SET updated_on = CURRENT_TIMESTAMP - INTERVAL 2 DAY")
                                   .arg(QString::fromLatin1(tabela)));
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico SET tecnico_uuid = :b WHERE ordem_uuid = '{OS-A}'"),
                           {{QStringLiteral("b"), kTecnicoB}});

    ASSERT_TRUE(Sincronizar(b, kTecnicoB)) << falhas.join('\n').toStdString();

    const EstadoSincronizado central = Estado(servidor->admin(), {kTecnicoB});
    EXPECT_EQ(central.itens.size(), 1);
    EXPECT_EQ(central.anexos.size(), 1);
    ConferirEmDia(b, {kTecnicoB});
}

TEST_F(SincronizacaoFrotaTest, TwoTechniciansTakingTurnsOnOneDeviceEachGetTheirServerChanges)
{
    // The server's clock as the device's session sees it, so that each run's mark is known.
    const auto relogio = [](const char* quando) {
        dm->conexao_Remota.exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:agora)"),
                                {{QStringLiteral("agora"), QString::fromLatin1(quando)}});
    };
    const auto carimbar = [this](const char* tabela, const char* quando) {
        servidor->admin().exec(QStringLiteral("UPDATE %1 SET updated_on = :quando").arg(QString::fromLatin1(tabela)),
                               {{QStringLiteral("quando"), QString::fromLatin1(quando)}});
    };
    OrdemComItemEFoto(QStringLiteral("{OS-B}"), 1, kTecnicoB);
    for (const char* tabela : {"ordem_servico", "ordem_servico_itens", "ordem_servico_anexos"})
        carimbar(tabela, "2030-01-01 10:00:00");
    Aparelho& d = NovoAparelho();

    TConfigLocalController::AssumirMarcaDoDispositivo(kTecnicoB); // B logs in
    relogio("2030-01-01 10:30:00");
    ASSERT_TRUE(Sincronizar(d, kTecnicoB)) << falhas.join('\n').toStdString();

    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico SET descricao = 'Preventiva e limpeza' "
                                          "WHERE ordem_uuid = '{OS-B}'"));
    InserirItemServidor(QStringLiteral("{OS-B}-IT2"), QStringLiteral("{OS-B}"), 2, QStringLiteral("Limpeza"));
    for (const char* tabela : {"ordem_servico", "ordem_servico_itens"})
        carimbar(tabela, "2030-01-01 11:00:00");

    TConfigLocalController::AssumirMarcaDoDispositivo(kTecnicoA); // A logs in
    relogio("2030-01-01 12:00:00");
    ASSERT_TRUE(Sincronizar(d, kTecnicoA)) << falhas.join('\n').toStdString();
    TConfigLocalController::AssumirMarcaDoDispositivo(kTecnicoB); // B again
    relogio("2030-01-01 12:30:00");
    ASSERT_TRUE(Sincronizar(d, kTecnicoB)) << falhas.join('\n').toStdString();

    EXPECT_EQ(NoAparelho(QStringLiteral("SELECT descricao FROM ordem_servico WHERE ordem_uuid = '{OS-B}'")).toString(),
              QStringLiteral("Preventiva e limpeza"));
    EXPECT_EQ(Estado(servidor->admin(), {kTecnicoB}).itens.size(), 2);
    ConferirEmDia(d, {kTecnicoA, kTecnicoB});
}

class ExecucaoMortaTest : public FrotaTest, public ::testing::WithParamInterface<const char*> {};

// The program is killed (the device loses its power) in the middle of the items or attachments of
// the orders group; the next full run still brings every server change of the window.
TEST_P(ExecucaoMortaTest, AFullRunAfterARunKilledInTheOrdersGroupMissesNoServerChange)
{
    OrdemComItemEFoto(QStringLiteral("{OS-1}"), 1, kTecnicoA);
    OrdemComItemEFoto(QStringLiteral("{OS-2}"), 2, kTecnicoA);
    Aparelho& a = NovoAparelho();
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();

    // The back office changes one order, and an item and a photo of the other; the technician
    // changes the first order too.
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico SET descricao = 'Troca de capacitor e limpeza', "
                                          "updated_on = CURRENT_TIMESTAMP + INTERVAL 5 SECOND "
                                          "WHERE ordem_uuid = '{OS-1}'"));
    TOrdemServico ordem;
    ASSERT_TRUE(TOrdemServicoController::GetOrdemFromUUID(QStringLiteral("{OS-1}"), ordem));
    ordem.Descricao = QStringLiteral("Capacitor trocado no local");
    ASSERT_TRUE(TOrdemServicoController::Salvar(ordem));
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_itens SET descricao = 'Capacitor 45uF', "
                                          "valor_unitario = 95 WHERE ordem_uuid = '{OS-2}'"));
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_anexos SET descricao = 'Placa nova', "
                                          "arquivo_anexo = :foto WHERE ordem_uuid = '{OS-2}'"),
                           {{QStringLiteral("foto"), Foto(9)}});

    QProcess execucao;
    execucao.start(QStringLiteral(TARVIK_SYNC_PROBE),
                   {QString::number(kEmpresa), kTecnicoA, QString::fromUtf8(GetParam())});
    QByteArray saida;
    while (!saida.contains("PARADO") && execucao.waitForReadyRead(20000))
        saida += execucao.readAllStandardOutput();
    ASSERT_TRUE(saida.contains("PARADO")) << saida.toStdString() << execucao.readAllStandardError().toStdString();
    execucao.kill();
    ASSERT_TRUE(execucao.waitForFinished(20000));
    EXPECT_EQ(execucao.exitStatus(), QProcess::CrashExit);

    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    EXPECT_EQ(
        NoAparelho(QStringLiteral("SELECT descricao FROM ordem_servico_itens WHERE ordem_uuid = '{OS-2}'")).toString(),
        QStringLiteral("Capacitor 45uF"));
    // The killed run had already sent the technician's order: the back office's version is in the
    // history once, and the device's stands on both sides.
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT GROUP_CONCAT(descricao) FROM ordem_servico_historico")).toString(),
              QStringLiteral("Troca de capacitor e limpeza"));
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT descricao FROM ordem_servico WHERE ordem_uuid = '{OS-1}'")).toString(),
              QStringLiteral("Capacitor trocado no local"));
    ConferirEmDia(a, {kTecnicoA});
}

INSTANTIATE_TEST_SUITE_P(, ExecucaoMortaTest,
                         ::testing::Values("sincronizando Itens dos serviços...",
                                           "Sincronizando Anexos dos serviços..."),
                         [](const ::testing::TestParamInfo<const char*>& caso) {
                             return std::string(caso.index == 0 ? "KilledReceivingItems" : "KilledReceivingFiles");
                         });

bool ColunaExiste(TDbConnection& local, const char* tabela, const char* coluna)
{
    return local
               .scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(:t) WHERE name = :c"),
                       {{QStringLiteral("t"), QString::fromLatin1(tabela)},
                        {QStringLiteral("c"), QString::fromLatin1(coluna)}})
               .toInt() > 0;
}

// The file as an older version left it after a run a day ago: no sync flag on clients, items or
// attachments, no server versions nor notes of changed fields, every row as that run left it, and one
// orders mark for the whole device, a minute before that run started (the run's safety margin).
void TornarArquivoAntigo(TDbConnection& local)
{
    for (const char* tabela : {"ordem_servico", "ordem_servico_itens", "ordem_servico_anexos"})
        local.exec(QStringLiteral("UPDATE %1 SET created_on = datetime(created_on, '-1 day'), "
                                  "updated_on = datetime(updated_on, '-1 day')")
                       .arg(QString::fromLatin1(tabela)));
    local.exec(QStringLiteral(
        "UPDATE config_local SET lastMod_ordem_servico = (SELECT datetime(MAX(updated_on), '-60 seconds') FROM "
        "(SELECT updated_on FROM ordem_servico_itens UNION ALL SELECT updated_on FROM ordem_servico_anexos))"));
    for (const char* tabela : {"ordem_servico", "ordem_servico_itens", "ordem_servico_anexos", "checklist_resposta",
                               "ordem_campos_valor"})
        for (const char* gatilho : {"alteracoes", "alteracoes_excluido", "arquivo_anexo_alterado"})
            local.exec(QStringLiteral("DROP TRIGGER IF EXISTS tr_%1_%2")
                           .arg(QString::fromLatin1(tabela), QString::fromLatin1(gatilho)));
    local.exec(QStringLiteral("DROP TABLE sinc_alteracoes"));
    local.exec(QStringLiteral("DROP TABLE sinc_exclusoes"));
    for (const auto& [tabela, coluna] :
         {std::pair{"clientes", "Indic_Sync"}, std::pair{"ordem_servico_itens", "Indic_Sync"},
          std::pair{"ordem_servico_anexos", "Indic_Sync"}, std::pair{"funcionario", "lastMod_ordem_servico"},
          std::pair{"ordem_servico", "versao_servidor"}, std::pair{"ordem_servico_itens", "versao_servidor"},
          std::pair{"ordem_servico_anexos", "versao_servidor"}}) {
        if (ColunaExiste(local, tabela, coluna))
            local.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                           .arg(QString::fromLatin1(tabela), QString::fromLatin1(coluna)));
    }
}

TEST_F(SincronizacaoFrotaTest, AnOlderFileUpgradedInPlaceSendsOnlyWhatChangedSinceItsLastRun)
{
    OrdemComItemEFoto(QStringLiteral("{OS-1}"), 1, kTecnicoA);
    Aparelho& a = NovoAparelho();
    const QString propria = CriarOrdemNoAparelho(kTecnicoA, QStringLiteral("Instalação de split"));
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    TornarArquivoAntigo(dm->conexao);

    // Since that run: the back office edits its item and photo, the technician adds an item.
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_itens SET descricao = 'Capacitor 45uF' "
                                          "WHERE item_uuid = '{OS-1}-IT'"));
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_anexos SET descricao = 'Placa nova' "
                                          "WHERE item_uuid = '{OS-1}-AN'"));
    ASSERT_TRUE(TItemServicoController::Inserir(propria, QStringLiteral("{PS-1}"), QStringLiteral("produto"),
                                                QStringLiteral("Filtro"), 1, 35));
    const QString fotoPropria = QStringLiteral("SELECT updated_on FROM ordem_servico_anexos WHERE ordem_uuid = :u");
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_anexos SET updated_on = '2026-01-01 00:00:00' "
                                          "WHERE ordem_uuid = :u"),
                           {{QStringLiteral("u"), propria}});

    Reiniciar(a);
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();

    EXPECT_EQ(NoServidor(QStringLiteral("SELECT descricao FROM ordem_servico_itens WHERE item_uuid = '{OS-1}-IT'"))
                  .toString(),
              QStringLiteral("Capacitor 45uF"));
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT descricao FROM ordem_servico_anexos WHERE item_uuid = '{OS-1}-AN'"))
                  .toString(),
              QStringLiteral("Placa nova"));
    EXPECT_EQ(NoServidor(fotoPropria, {{QStringLiteral("u"), propria}}).toDateTime(),
              QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC))
        << "the device's photo, already on the server, was sent again";
    EXPECT_EQ(Estado(servidor->admin(), {kTecnicoA}).itens.size(), 3);
    ConferirEmDia(a, {kTecnicoA});
}

struct Queda {
    const char* nome;
    bool silenciosa; // the network drops the connection without a word, instead of the server closing it
    bool ativacao;   // an activation comes next, instead of a run
};

class ConexaoOciosaTest : public FrotaTest, public ::testing::WithParamInterface<Queda> {};

// The connection the device left open while it sat idle is dropped, by the server (its time-out, a
// restart) or silently by the network: the next activation or run notices it before its first
// statement and connects anew, instead of failing or waiting out the read time-out.
TEST_P(ConexaoOciosaTest, TheNextActivationOrRunConnectsAnew)
{
    const Queda queda = GetParam();
    Aparelho& a = NovoAparelho();
    // A relay lives on this thread: through it, the device's connection is used only by runs, on
    // their own thread, while this one relays.
    TcpProxy rede(quint16(servidor->settings().port));
    if (queda.silenciosa) {
        MySqlSettings ajustes = dm->conexao_Remota.settings();
        ajustes.host = QStringLiteral("127.0.0.1");
        ajustes.port = rede.porta();
        dm->conexao_Remota.close();
        dm->conexao_Remota.setSettings(ajustes);
    }
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    const QStringList chaves = {"funcionario", "clientes", "produto_servico", "ordens"};
    QMap<QString, QDateTime> antes;
    for (const QString& chave : chaves)
        antes[chave] = TConfigLocalController::ObterSync(chave, kTecnicoA);
    QTest::qWait(1100); // the next run's marks fall in a later second

    if (queda.silenciosa) {
        rede.Silenciar();
    } else {
        const qlonglong conexao =
            NoServidor(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = :db AND "
                                      "ID <> CONNECTION_ID()"),
                       {{QStringLiteral("db"), servidor->settings().database}})
                .toLongLong();
        ASSERT_GT(conexao, 0);
        servidor->ExecDirect(QStringLiteral("KILL CONNECTION %1").arg(conexao));
        ASSERT_TRUE(WaitUntil([&] {
            return NoServidor(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = :id"),
                              {{QStringLiteral("id"), conexao}})
                       .toInt() == 0;
        }));
    }

    if (queda.ativacao) {
        EXPECT_TRUE(TStartupController::AtivarEmpresaComCNPJ(kCnpj, ZeroDateTime()));
        return;
    }
    ASSERT_TRUE(Sincronizar(a, kTecnicoA)) << falhas.join('\n').toStdString();
    for (const QString& chave : chaves)
        EXPECT_GT(TConfigLocalController::ObterSync(chave, kTecnicoA), antes[chave]) << chave.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, ConexaoOciosaTest,
                         ::testing::Values(Queda{"ClosedByTheServerThenActivation", false, true},
                                           Queda{"ClosedByTheServerThenRun", false, false},
                                           Queda{"SilentlyDroppedByTheNetworkThenRun", true, false}),
                         [](const ::testing::TestParamInfo<Queda>& caso) { return std::string(caso.param.nome); });

} // namespace
