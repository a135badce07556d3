// Binding the device to a company and the reset that undoes it.
#include "controllers/StartupController.h"
#include "controllers/EmpresaController.h"
#include "controllers/FuncionarioController.h"
#include "models/ConfigLocalModel.h"

#include "../models/EmpresaTestSupport.h"

#include <QFileInfo>

using namespace empresa_test;

namespace {

const QString kCnpj = QStringLiteral("12ABC34501DE35");

// In these tests, an unbound device means these three local tables are empty.
void ExpectDeviceUnbound()
{
    for (const char* tabela : {"empresas", "config_local", "funcionario"})
        EXPECT_EQ(ContarLinhasLocais(QString::fromLatin1(tabela)), 0) << tabela;
}

} // namespace

class StartupControllerTest : public DispositivoComServidorTest {
protected:
    // Company 7 with three employees, and company 8 with one that must never reach the device.
    void PrepararServidor()
    {
        // Company 8 and its employee are there to prove that activation copies only company 7's
        // data.
        InserirEmpresaServidor(admin(), 7, kCnpj, QStringLiteral("Polar Refrigeração"));
        InserirEmpresaServidor(admin(), 8, QStringLiteral("11222333000181"), QStringLiteral("Outra"));
        AparelhoDaEmpresa(*servidor, 7);
        for (int id = 1; id <= 3; ++id)
            InserirFuncionarioServidor(admin(), {7, id, QStringLiteral("f%1@polar.com.br").arg(id)});
        InserirFuncionarioServidor(admin(), {8, 1, QStringLiteral("f1@outra.com.br")});
    }
};

TEST_F(StartupControllerTest, ActivationCopiesTheCompanyBindsTheDeviceAndDownloadsItsEmployees)
{
    PrepararServidor();
    // With the server clock fixed at 00:00:30, the employees mark comes out as 23:59:30 on the
    // previous day, shown below.
    FixarRelogioServidor(QStringLiteral("2030-01-01 00:00:30"));
    Notificacoes n;
    ASSERT_TRUE(TStartupController::AtivarEmpresaComCNPJ(kCnpj, ZeroDateTime(), n.callback()));

    // The progress messages count the three employees of company 7, one by one.
    EXPECT_EQ(n.textos(mtInformation), QStringList({"Sincronizando funcionários...", "Baixando funcionário 1 de 3",
                                                    "Baixando funcionário 2 de 3", "Baixando funcionário 3 de 3",
                                                    "Empresa ativada com sucesso!"}));
    // Five items, all of them information, means no warning or error was sent.
    EXPECT_EQ(n.itens.size(), 5) << "no warning or error";

    const TMemTable empresa = dm->conexao.query("SELECT * FROM empresas");
    ASSERT_EQ(empresa.rowCount(), 1);
    const QList<QPair<const char*, QVariant>> esperado = {
        {"empresa_id", 7},
        {"cnpj", kCnpj},
        {"nomefantasia", QStringLiteral("Polar Refrigeração")},
        {"razaosocial", QStringLiteral("Razão Ltda")},
        {"endereco", QStringLiteral("Rua das Acácias")},
        {"end_numero", "15"},
        {"complemento", "Sala 2"},
        {"bairro", "Centro"},
        {"fone", "(19) 3254-0000"},
        {"cidade", "Campinas"},
        {"uf", "SP"},
        {"cep", "13.087-500"},
        {"ie", "244.318.672.110"},
        {"ativo_qd", 1},
        {"ativo_zap", 0},
        {"created_on", "2024-02-03 04:05:06"},
        {"updated_on", "2024-07-08 09:10:11"},
    };
    // Every column is compared as a string, so numbers and timestamps must match the server's
    // values exactly.
    for (const auto& [coluna, valor] : esperado)
        EXPECT_EQ(empresa.asString(0, coluna), valor.toString()) << coluna;

    int Empresa_id = 0;
    QString nome, cnpj;
    ASSERT_TRUE(TEmpresaController::ObterEmpresaLocal(Empresa_id, nome, cnpj));
    EXPECT_EQ(Empresa_id, 7);
    EXPECT_EQ(cnpj, kCnpj);

    const TMemTable config = dm->conexao.query("SELECT Empresa_id, Cnpj FROM config_local");
    ASSERT_EQ(config.rowCount(), 1);
    EXPECT_EQ(config.asInteger(0, "Empresa_id"), 7);
    EXPECT_EQ(config.asString(0, "Cnpj"), kCnpj);
    // Every other mark stays at the zero date that was passed in, so the next sync of those tables
    // fetches everything.
    for (const char* marca : {"clientes", "ordens", "agendas", "produto_servico"})
        EXPECT_EQ(TConfigLocalModel::ObterUltimaSync(marca), ZeroDateTime()) << marca;
    // The employees mark is the server's clock (not the device's), 60 seconds back.
    EXPECT_EQ(TConfigLocalModel::ObterUltimaSync("funcionario"),
              QDateTime(QDate(2029, 12, 31), QTime(23, 59, 30), Qt::UTC));

    EXPECT_EQ(ContarLinhasLocais("funcionario WHERE empresa_id = 7"), 3);
    // A total of 3 rows, equal to company 7's count, shows that company 8's employee was not
    // copied.
    EXPECT_EQ(ContarLinhasLocais("funcionario"), 3);

    int Codigo = 0;
    QString Nome, Cargo, uuid;
    // The downloaded employee can log in, and the local uuid is the one the server gave.
    EXPECT_TRUE(TFuncionarioController::ValidarLogin("f2@polar.com.br", "1234", Codigo, Nome, Cargo, uuid));
    EXPECT_EQ(Codigo, 2);
    EXPECT_EQ(uuid, "{F-7-2}");
}

TEST_F(StartupControllerTest, ActivationThatCannotFindTheCompanyWritesNothing)
{
    PrepararServidor();
    struct Case {
        const char* name;
        QString cnpj;
        bool reachable;
        TMsgDlgType kind;
        QString prefix;
    };
    // An unknown CNPJ is a warning. An unreachable server is an error whose text starts with
    // "Erro: \r\n".
    const Case cases[] = {
        {"unknown CNPJ", QStringLiteral("45723174000110"), true, mtWarning, QStringLiteral("Empresa não localizada!")},
        {"unreachable server", kCnpj, false, mtError, QStringLiteral("Erro: \r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server is made unreachable only for the second case, which is also the last.
        if (!c.reachable)
            TornarServidorInalcancavel();
        Notificacoes n;
        EXPECT_FALSE(TStartupController::AtivarEmpresaComCNPJ(c.cnpj, ZeroDateTime(), n.callback()));
        ASSERT_EQ(n.itens.size(), 1);
        EXPECT_EQ(n.itens[0].kind, c.kind);
        EXPECT_TRUE(n.itens[0].msg.startsWith(c.prefix)) << n.itens[0].msg.toStdString();
        ExpectDeviceUnbound();

        // Activation without a callback fails the same way and writes nothing either.
        EXPECT_FALSE(TStartupController::AtivarEmpresaComCNPJ(c.cnpj, ZeroDateTime())) << "without a callback";
        ExpectDeviceUnbound();
    }
}

TEST_F(StartupControllerTest, ActivationStopsWithoutSuccessWhenTheDeviceCannotStoreTheBinding)
{
    PrepararServidor();
    for (const char* tabela : {"empresas", "config_local"}) {
        SCOPED_TRACE(tabela);
        // The trigger makes SQLite abort the insert. Its message is what the error text ends with.
        dm->conexao.exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON %1 "
                                        "BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END")
                             .arg(QString::fromLatin1(tabela)));
        Notificacoes n;
        EXPECT_FALSE(TStartupController::AtivarEmpresaComCNPJ(kCnpj, ZeroDateTime(), n.callback()));
        ASSERT_FALSE(n.itens.isEmpty());
        EXPECT_EQ(n.itens.last().kind, mtError);
        EXPECT_EQ(n.itens.last().msg, QStringLiteral("Erro: \r\ngravação recusada"));
        EXPECT_FALSE(n.textos(mtInformation).contains("Empresa ativada com sucesso!"));
        ExpectDeviceUnbound();

        // The trigger is dropped so the next table is tested alone and the final activation can
        // succeed.
        dm->conexao.exec("DROP TRIGGER recusa");
    }
    // Once the device can write again, the same activation goes through.
    EXPECT_TRUE(TStartupController::AtivarEmpresaComCNPJ(kCnpj, ZeroDateTime()));
    EXPECT_EQ(ContarLinhasLocais("funcionario"), 3);
}

// The employees are part of the activation: without them nobody could log in, so a failed download
// leaves the device unbound, tells why, and the next try starts clean.
TEST_F(StartupControllerTest, FailedEmployeeDownloadLeavesTheDeviceUnboundAndATryAgainWorks)
{
    PrepararServidor();
    const struct {
        const char* onde;
        const char* quebrar;
        const char* consertar;
        bool noServidor;
    } casos[] = {
        {"device refuses an employee",
         "CREATE TRIGGER recusa BEFORE INSERT ON funcionario BEGIN SELECT RAISE(ABORT, 'funcionário recusado'); END",
         "DROP TRIGGER recusa", false},
        {"server cannot list them", "RENAME TABLE funcionario TO funcionario_fora",
         "RENAME TABLE funcionario_fora TO funcionario", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.onde);
        if (c.noServidor)
            admin().exec(QString::fromUtf8(c.quebrar));
        else
            dm->conexao.exec(QString::fromUtf8(c.quebrar));
        Notificacoes n;
        EXPECT_FALSE(TStartupController::AtivarEmpresaComCNPJ(kCnpj, ZeroDateTime(), n.callback()));
        // Some error must be reported. Its exact text differs between the two cases.
        EXPECT_FALSE(n.textos(mtError).isEmpty());
        EXPECT_FALSE(n.textos(mtInformation).contains("Empresa ativada com sucesso!"));
        ExpectDeviceUnbound();
        if (c.noServidor)
            admin().exec(QString::fromUtf8(c.consertar));
        else
            dm->conexao.exec(QString::fromUtf8(c.consertar));
    }
    // After both repairs, nothing left behind by the failed tries stops a complete activation.
    EXPECT_TRUE(TStartupController::AtivarEmpresaComCNPJ(kCnpj, ZeroDateTime()));
    EXPECT_EQ(ContarLinhasLocais("empresas"), 1);
    EXPECT_EQ(ContarLinhasLocais("config_local"), 1);
    EXPECT_EQ(ContarLinhasLocais("funcionario"), 3);
}

TEST_F(StartupControllerTest, ResetEmptiesTheDeviceAndRecreatesTheFile)
{
    PrepararServidor();
    ASSERT_TRUE(TStartupController::AtivarEmpresaComCNPJ(kCnpj, ZeroDateTime()));
    // A marker table and a client row that a new file would not have. They show the reset
    // recreates the file rather than only emptying tables.
    dm->conexao.exec("CREATE TABLE marca_do_arquivo_antigo (x INTEGER)");
    dm->conexao.exec("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao) VALUES (7, 1, '{C1}', 'C')");

    Notificacoes n;
    // A successful reset sends no messages at all.
    ASSERT_TRUE(TStartupController::ResetAplicativoLocal(n.callback()));
    EXPECT_TRUE(n.itens.isEmpty());
    // Both connections are closed by the reset.
    EXPECT_FALSE(dm->conexao.isConnected());
    EXPECT_FALSE(dm->conexao_Remota.isConnected());
    EXPECT_TRUE(QFileInfo::exists(home.databasePath()));

    // The next statement reopens the new file: the full schema, every table empty, nothing of the old file.
    const TMemTable tabelas =
        dm->conexao.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    // 17 tables make up the full local schema of a new file.
    EXPECT_EQ(tabelas.rowCount(), 17);
    for (int i = 0; i < tabelas.rowCount(); ++i) {
        const QString tabela = tabelas.asString(i, "name");
        EXPECT_NE(tabela, "marca_do_arquivo_antigo");
        EXPECT_EQ(ContarLinhasLocais(tabela), 0) << tabela.toStdString();
    }
    int Empresa_id = 0;
    QString nome, cnpj;
    EXPECT_FALSE(TEmpresaController::ObterEmpresaLocal(Empresa_id, nome, cnpj));
}

TEST_F(StartupControllerTest, ResetThatCannotEmptyATableKeepsTheFile)
{
    PrepararServidor();
    ASSERT_TRUE(TStartupController::AtivarEmpresaComCNPJ(kCnpj, ZeroDateTime()));
    // The trigger blocks deletion from funcionario, so the reset cannot empty that table.
    dm->conexao.exec("CREATE TRIGGER recusa BEFORE DELETE ON funcionario "
                     "BEGIN SELECT RAISE(ABORT, 'exclusão recusada'); END");
    Notificacoes n;
    EXPECT_FALSE(TStartupController::ResetAplicativoLocal(n.callback()));
    ASSERT_EQ(n.itens.size(), 1);
    // The message names the table that failed and appends SQLite's error after "\r\n".
    EXPECT_EQ(n.itens[0].msg, QStringLiteral("Erro ao tentar limpar tabela: funcionario\r\nexclusão recusada"));
    EXPECT_TRUE(dm->conexao.isConnected()) << "the connections stay as they were";
    EXPECT_EQ(ContarLinhasLocais("funcionario"), 3);
    // config_local still has its row, so the device is still bound to the company.
    EXPECT_EQ(ContarLinhasLocais("config_local"), 1);
}
