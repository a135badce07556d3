// Employees: incremental download from the server and login checked on the device.
#include "models/FuncionarioModel.h"
#include "controllers/FuncionarioController.h"

#include "EmpresaTestSupport.h"

#include "db/SenhaProtegida.h"
#include "models/ConfigLocalModel.h"

using namespace empresa_test;

namespace {

// Parses SQL-style timestamp text through SqlToDateTime, so expected dates are written as the
// tables hold them and compared as QDateTime.
QDateTime Utc(const char* text)
{
    return SqlToDateTime(QString::fromLatin1(text));
}

// Both keys are needed because the same funcionario_id exists under two companies below. An empty
// result (rowCount 0) means the row is absent.
TMemTable FuncionarioLocal(int empresa, int id)
{
    return dm->conexao.query(QStringLiteral("SELECT * FROM funcionario WHERE empresa_id = :e AND funcionario_id = :f"),
                             {{QStringLiteral("e"), empresa}, {QStringLiteral("f"), id}});
}

} // namespace

// Uses only the device database, since login is checked against the local funcionario table.
class FuncionarioLoginTest : public LocalDbTest {};
class FuncionarioDownloadTest : public DispositivoComServidorTest {};

// Each case runs with and without a callback, so the result and the outputs must not depend on a
// listener. The refusal text is visible only through the callback.
TEST_F(FuncionarioLoginTest, RefusalsComeInTheirOrderAndASuccessFillsTheOutputs)
{
    // Employee 1 has Sit_Qorda 1 and Sit_Desativado 0 and may log in. Employee 2 lacks Sit_Qorda,
    // employee 3 has both flags set, and employee 4 shares employee 1's e-mail but is deactivated.
    // Senha_Hash holds digests made by Gerar, never plain text.
    dm->conexao.exec(
        QStringLiteral(
            "INSERT INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, Nome, Cargo, Sit_Desativado, "
            "Sit_Qorda, Qorda_Pass, Senha_Hash, email) VALUES "
            "(1, 1, '{F1}', 'Rafael Nogueira', 'Técnico de Campo', 0, 1, '', :h1, 'tecnico@tarvik.com.br'), "
            "(1, 2, '{F2}', 'Juliana Prado', 'Assistente', 1, 0, '', :h2, 'semacesso@tarvik.com.br'), "
            "(1, 3, '{F3}', 'Marcos Teles', 'Técnico de Campo', 1, 1, '', :h3, 'bloqueado@tarvik.com.br'), "
            // Same e-mail, other password: the password decides which of the two logs in.
            "(1, 4, '{F4}', 'Homônimo', 'Técnico de Campo', 1, 1, '', :h4, 'tecnico@tarvik.com.br')"),
        {{QStringLiteral("h1"), SenhaProtegida::Gerar(QStringLiteral("1234"), kIteracoesDeTeste)},
         {QStringLiteral("h2"), SenhaProtegida::Gerar(QStringLiteral("1234"), kIteracoesDeTeste)},
         {QStringLiteral("h3"), SenhaProtegida::Gerar(QStringLiteral("1234"), kIteracoesDeTeste)},
         {QStringLiteral("h4"), SenhaProtegida::Gerar(QStringLiteral("outra"), kIteracoesDeTeste)}});

    // One message covers an unknown e-mail, a wrong password, an e-mail in another letter case and
    // an empty password, so this refusal never reveals which field was wrong.
    const QString invalido = QStringLiteral("Usuario ou senha inválidos!");
    struct Case {
        const char* email;
        const char* senha;
        QString refusal; // empty: the login succeeds
    };
    // Case order follows the checks: credentials first, then Sit_Qorda, then Sit_Desativado. The
    // last case passes only if both fields are trimmed; "1234" then matches only employee 1, so
    // the outputs must be that employee's.
    const Case cases[] = {
        {"ninguem@tarvik.com.br", "1234", invalido},
        {"tecnico@tarvik.com.br", "4321", invalido},
        {"Tecnico@tarvik.com.br", "1234", invalido}, // the comparison is exact
        {"tecnico@tarvik.com.br", "", invalido},
        {"tecnico@tarvik.com.br", "outra", QStringLiteral("Usuario esta bloqueado!")},
        {"semacesso@tarvik.com.br", "1234", QStringLiteral("Usuario sem premissão de acesso!")}, // before blocked
        {"bloqueado@tarvik.com.br", "1234", QStringLiteral("Usuario esta bloqueado!")},
        {" tecnico@tarvik.com.br\t", "\n1234  ", QString()},
    };
    for (const Case& c : cases) {
        for (const bool comCallback : {true, false}) {
            SCOPED_TRACE(std::string(c.email) + (comCallback ? " with callback" : " without callback"));
            // Non-empty starting values prove that a success overwrites every output and a refusal
            // clears them.
            int Codigo = 99;
            QString Nome = QStringLiteral("x"), Cargo = QStringLiteral("x"), uuid = QStringLiteral("x");
            Notificacoes n;
            const bool ok = TFuncionarioController::ValidarLogin(QString::fromUtf8(c.email), QString::fromUtf8(c.senha),
                                                                 Codigo, Nome, Cargo, uuid,
                                                                 comCallback ? n.callback() : TNotificaCallback{});
            EXPECT_EQ(ok, c.refusal.isEmpty());
            if (c.refusal.isEmpty()) {
                EXPECT_EQ(Codigo, 1);
                EXPECT_EQ(Nome, QStringLiteral("Rafael Nogueira"));
                EXPECT_EQ(Cargo, QStringLiteral("Técnico de Campo"));
                EXPECT_EQ(uuid, QStringLiteral("{F1}"));
                EXPECT_TRUE(n.itens.isEmpty());
                continue;
            }
            // A refusal resets Codigo to 0 and empties the three strings, whatever the caller had
            // put in them.
            EXPECT_EQ(Codigo, 0);
            EXPECT_TRUE(Nome.isEmpty() && Cargo.isEmpty() && uuid.isEmpty());
            // Each refusal gives exactly one notification, of warning kind, carrying the refusal
            // text.
            if (comCallback) {
                ASSERT_EQ(n.itens.size(), 1);
                EXPECT_EQ(n.itens[0].msg, c.refusal);
                EXPECT_EQ(n.itens[0].kind, mtWarning);
            }
        }
    }
}

TEST_F(FuncionarioLoginTest, TheRememberedTokenLogsInOnlyItsEmployeeWhileTheirPasswordStaysTheSame)
{
    // Creates the company's config_local row, which AtualizarLembreteLogin stores the token in.
    ASSERT_TRUE(TConfigLocalModel::InserirOuAtualizar(1, QStringLiteral("11222333000181")));
    dm->conexao.exec(
        QStringLiteral("INSERT INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, Nome, Sit_Desativado, "
                       "Sit_Qorda, Senha_Hash, email) VALUES "
                       "(1, 1, '{F1}', 'Rafael', 0, 1, :h1, 'tecnico@tarvik.com.br'), "
                       "(1, 2, '{F2}', 'Juliana', 0, 1, :h2, 'outro@tarvik.com.br')"),
        {{QStringLiteral("h1"), SenhaProtegida::Gerar(QStringLiteral("1234"), kIteracoesDeTeste)},
         {QStringLiteral("h2"), SenhaProtegida::Gerar(QStringLiteral("1234"), kIteracoesDeTeste)}});
    // Returns the uuid on success and an empty string on refusal. A success must notify nothing,
    // and any refusal must carry exactly the message asking for the password again.
    const auto entraPeloToken = [](const QString& email) {
        int Codigo = 0;
        QString Nome, Cargo, uuid;
        Notificacoes n;
        const bool ok = TFuncionarioController::ValidarLoginLembrado(email, Codigo, Nome, Cargo, uuid, n.callback());
        EXPECT_EQ(ok, n.itens.isEmpty());
        if (!ok) {
            EXPECT_EQ(n.itens.value(0).msg,
                      QStringLiteral("A senha lembrada neste aparelho não vale mais. Digite a sua senha."));
        }
        return ok ? uuid : QString();
    };

    EXPECT_EQ(entraPeloToken(QStringLiteral("tecnico@tarvik.com.br")), QString()) << "nothing remembered yet";
    ASSERT_TRUE(TConfigLocalModel::AtualizarLembreteLogin(true, QStringLiteral("tecnico@tarvik.com.br"),
                                                          QStringLiteral("{F1}")));
    EXPECT_EQ(entraPeloToken(QStringLiteral("tecnico@tarvik.com.br")), QStringLiteral("{F1}"));
    EXPECT_EQ(entraPeloToken(QStringLiteral("outro@tarvik.com.br")), QString()) << "the token is the employee's";

    // A password changed on the server arrives as a new digest: the token no longer stands for it.
    dm->conexao.exec(QStringLiteral("UPDATE funcionario SET Senha_Hash = :h WHERE funcionario_id = 1"),
                     {{QStringLiteral("h"), SenhaProtegida::Gerar(QStringLiteral("nova"), kIteracoesDeTeste)}});
    EXPECT_EQ(entraPeloToken(QStringLiteral("tecnico@tarvik.com.br")), QString());

    // Without "Lembrar minha senha" no token is kept.
    ASSERT_TRUE(TConfigLocalModel::AtualizarLembreteLogin(false, QStringLiteral("tecnico@tarvik.com.br"),
                                                          QStringLiteral("{F1}")));
    EXPECT_EQ(entraPeloToken(QStringLiteral("tecnico@tarvik.com.br")), QString());
    // COALESCE maps NULL to an empty string, so the concatenation is empty only when both
    // Token_Lembrete and Selo_Lembrete are NULL or empty.
    EXPECT_EQ(dm->conexao.scalar("SELECT COALESCE(Token_Lembrete, '') || COALESCE(Selo_Lembrete, '') FROM config_local")
                  .toString(),
              QString());
}

TEST_F(FuncionarioDownloadTest, DownloadsOnlyRowsChangedAfterTheMarkAndUpdatesExistingOnes)
{
    // Company 2's employee reuses funcionario_id 1, so the download must filter by company and not
    // by id alone.
    for (int id = 1; id <= 3; ++id)
        InserirFuncionarioServidor(admin(), {1, id, QStringLiteral("f%1@tarvik.com.br").arg(id)});
    InserirFuncionarioServidor(admin(), {2, 1, QStringLiteral("outra@empresa.com.br")});

    Notificacoes n;
    // ZeroDateTime as the mark takes every row of company 1. Each row gets one information
    // notification, "Baixando funcionário i de n", where n is the number of rows found.
    ASSERT_TRUE(TFuncionarioModel::SincronizarFuncionarios(1, ZeroDateTime(), n.callback()));
    EXPECT_EQ(n.textos(mtInformation), QStringList({"Baixando funcionário 1 de 3", "Baixando funcionário 2 de 3",
                                                    "Baixando funcionário 3 de 3"}));
    EXPECT_EQ(n.itens.size(), 3);
    EXPECT_EQ(ContarLinhasLocais("funcionario WHERE empresa_id = 1"), 3);
    EXPECT_EQ(ContarLinhasLocais("funcionario WHERE empresa_id = 2"), 0) << "another company's employees";

    const TMemTable f1 = FuncionarioLocal(1, 1);
    ASSERT_EQ(f1.rowCount(), 1);
    EXPECT_EQ(f1.asString(0, "funcionario_uuid"), "{F-1-1}");
    EXPECT_EQ(f1.asString(0, "UF"), "SP");
    EXPECT_EQ(f1.asString(0, "Qorda_Pass"), "");
    // The server's Qorda_Pass already holds a digest. It lands in Senha_Hash unchanged while the
    // local Qorda_Pass stays empty, so the device keeps no plain password.
    EXPECT_EQ(
        f1.asString(0, "Senha_Hash"),
        admin().scalar("SELECT Qorda_Pass FROM funcionario WHERE empresa_id = 1 AND funcionario_id = 1").toString())
        << "the server's digest, stored as it is";
    EXPECT_TRUE(SenhaProtegida::Confere(QStringLiteral("1234"), f1.asString(0, "Senha_Hash")));
    EXPECT_EQ(f1.asString(0, "email"), "f1@tarvik.com.br");
    EXPECT_EQ(f1.asString(0, "Cargo"), QStringLiteral("Técnico de Campo"));
    EXPECT_EQ(f1.asInteger(0, "Sit_Qorda"), 1);
    EXPECT_EQ(f1.asInteger(0, "Sit_Desativado"), 0);
    // updated_on keeps the server row's value rather than the time of the download.
    EXPECT_EQ(f1.asDateTime(0, "updated_on"), Utc("2025-01-10 08:00:00"));
    EXPECT_TRUE(f1.isNull(0, "Acessa_Tovra")) << "never written by the download";

    // After the mark: employee 2 changed, employee 4 added (and another company's employee changed).
    // Employee 3, changed on the device only, must not be fetched again.
    admin().exec("UPDATE funcionario SET Nome = 'Nome Novo', Qorda_Pass = :digesto, Sit_Desativado = 1, "
                 "updated_on = '2025-03-05 10:00:00' WHERE empresa_id = 1 AND funcionario_id = 2",
                 {{QStringLiteral("digesto"), SenhaProtegida::Gerar(QStringLiteral("nova"), kIteracoesDeTeste)}});
    InserirFuncionarioServidor(admin(), {1, 4, QStringLiteral("f4@tarvik.com.br"), QStringLiteral("4444"), 1, 0,
                                         QStringLiteral("2025-03-06 11:00:00")});
    admin().exec("UPDATE funcionario SET updated_on = '2025-03-05 10:00:00' WHERE empresa_id = 2");
    // Employee 3's server row (2025-01-10) is older than the mark, so this local edit must survive
    // the next download.
    dm->conexao.exec("UPDATE funcionario SET Nome = 'Alterado no dispositivo' WHERE funcionario_id = 3");

    Notificacoes n2;
    // With the mark at 2025-03-01, employee 2 (03-05) and employee 4 (03-06) are newer, so n is 2
    // and employees 1 and 3 are skipped. Company 2's change is left out by the company filter.
    ASSERT_TRUE(TFuncionarioController::SincronizarFuncionarios(1, Utc("2025-03-01 00:00:00"), n2.callback()));
    EXPECT_EQ(n2.textos(mtInformation), QStringList({"Baixando funcionário 1 de 2", "Baixando funcionário 2 de 2"}));
    // Four rows, not five: employee 2 is updated in place and only employee 4 is added.
    EXPECT_EQ(ContarLinhasLocais("funcionario"), 4);
    const TMemTable f2 = FuncionarioLocal(1, 2);
    EXPECT_EQ(f2.asString(0, "Nome"), "Nome Novo");
    EXPECT_EQ(f2.asString(0, "Qorda_Pass"), "");
    EXPECT_TRUE(SenhaProtegida::Confere(QStringLiteral("nova"), f2.asString(0, "Senha_Hash")));
    EXPECT_FALSE(SenhaProtegida::Confere(QStringLiteral("1234"), f2.asString(0, "Senha_Hash")));
    EXPECT_EQ(f2.asInteger(0, "Sit_Desativado"), 1);
    EXPECT_EQ(f2.asDateTime(0, "updated_on"), Utc("2025-03-05 10:00:00"));
    EXPECT_TRUE(SenhaProtegida::Confere(QStringLiteral("4444"), FuncionarioLocal(1, 4).asString(0, "Senha_Hash")));
    EXPECT_EQ(FuncionarioLocal(1, 3).asString(0, "Nome"), "Alterado no dispositivo");

    // Nothing newer than the mark: success without a single notification.
    Notificacoes n3;
    // The mark equals employee 4's updated_on and nothing is fetched, so only rows strictly newer
    // than the mark come down. An empty download sends no notification at all.
    EXPECT_TRUE(TFuncionarioModel::SincronizarFuncionarios(1, Utc("2025-03-06 11:00:00"), n3.callback()));
    EXPECT_TRUE(n3.itens.isEmpty());
}

// Rows are written one by one: a refused row stops the loop but keeps the rows written before it.
TEST_F(FuncionarioDownloadTest, ALocalRefusalStopsTheDownloadKeepingRowsAlreadyStored)
{
    // Rows differ in id and in a one-second step of updated_on, from 08:00:01 to 08:00:03.
    // Employee 2 is the second one handled.
    for (int id = 1; id <= 3; ++id)
        InserirFuncionarioServidor(admin(), {1, id, QStringLiteral("f%1@tarvik.com.br").arg(id), "1234", 1, 0,
                                             QStringLiteral("2025-01-10 08:00:0%1").arg(id)});
    // An SQLite trigger aborts the insert of employee 2 only, standing for any refusal by the
    // local table.
    dm->conexao.exec("CREATE TRIGGER recusa BEFORE INSERT ON funcionario WHEN NEW.funcionario_id = 2 "
                     "BEGIN SELECT RAISE(ABORT, 'funcionário recusado'); END");

    Notificacoes n;
    // The notifications are progress for 1, progress for 2, then the error; employee 3 is never
    // reached. The error text is "Erro: ", then CR LF, then the database message.
    EXPECT_FALSE(TFuncionarioModel::SincronizarFuncionarios(1, ZeroDateTime(), n.callback()));
    ASSERT_EQ(n.itens.size(), 3);
    EXPECT_EQ(n.itens[1].msg, "Baixando funcionário 2 de 3");
    EXPECT_EQ(n.itens[2].kind, mtError);
    EXPECT_EQ(n.itens[2].msg, QStringLiteral("Erro: \r\nfuncionário recusado"));
    EXPECT_EQ(FuncionarioLocal(1, 1).rowCount(), 1) << "rows already stored stay stored";
    EXPECT_EQ(ContarLinhasLocais("funcionario"), 1);

    // Employee 1 is already stored and employee 2 is refused again, so the second run fails the
    // same way.
    EXPECT_FALSE(TFuncionarioModel::SincronizarFuncionarios(1, ZeroDateTime())) << "same result without a callback";
}

// A connection failure ends the download before any row is written.
TEST_F(FuncionarioDownloadTest, UnreachableServerIsAnErrorAndChangesNothing)
{
    InserirFuncionarioServidor(admin(), {1, 1, QStringLiteral("f1@tarvik.com.br")});
    TornarServidorInalcancavel();
    Notificacoes n;
    EXPECT_FALSE(TFuncionarioModel::SincronizarFuncionarios(1, ZeroDateTime(), n.callback()));
    ASSERT_EQ(n.itens.size(), 1);
    EXPECT_EQ(n.itens[0].kind, mtError);
    EXPECT_TRUE(n.itens[0].msg.startsWith(QStringLiteral("Erro: \r\n")));
    // "Erro: \r\n" is 8 characters (6 plus CR and LF), so a longer message means a reason follows
    // the prefix.
    EXPECT_GT(n.itens[0].msg.size(), 8);
    EXPECT_EQ(ContarLinhasLocais("funcionario"), 0);
}
