// Employees' passwords on the device: only the server's salted digests reach the local file (a
// server still in clear gives none), "Lembrar minha senha" keeps a token, and files written before
// are converted at start-up. The digest format itself, against known PBKDF2 values.
#include "controllers/ConfigLocalController.h"
#include "controllers/FuncionarioController.h"
#include "controllers/StartupController.h"
#include "db/AppPaths.h"
#include "db/SenhaProtegida.h"

#include "EmpresaTestSupport.h"
#include "TarvikSenhas.h"

#include <QFile>

using namespace empresa_test;

namespace {

// Every byte the device keeps of its database: the file and its journal.
QByteArray BytesDoBancoLocal()
{
    // The main database file is read together with its SQLite -wal, -shm and -journal companions,
    // so a password still sitting in an uncheckpointed log is found too. A companion that does not
    // exist fails to open and is skipped, so the result may hold only the main file.
    QByteArray tudo;
    for (const QString& sufixo :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        // The empty suffix gives the database path itself.
        QFile f(AppPaths::DatabasePath() + sufixo);
        if (f.open(QIODevice::ReadOnly))
            tudo += f.readAll();
    }
    // Callers search these bytes with a plain contains, so a password is found only where its
    // UTF-8 bytes appear contiguously.
    return tudo;
}

// Entra discards the code, name, role and uuid that ValidarLogin fills and returns only whether
// the login succeeded.
bool Entra(const QString& email, const QString& senha)
{
    int codigo = 0;
    QString nome, cargo, uuid;
    return TFuncionarioController::ValidarLogin(email, senha, codigo, nome, cargo, uuid);
}

} // namespace

class SenhasNoDispositivoTest : public DispositivoComServidorTest {};

// Company 7's CNPJ here must match the one activated below, or the device would download nothing.
TEST_F(SenhasNoDispositivoTest, TheFileOfAnActivatedDeviceHoldsNoEmployeesPassword)
{
    InserirEmpresaServidor(admin(), 7, QStringLiteral("11222333000181"), QStringLiteral("Polar Refrigeração"));
    AparelhoDaEmpresa(*servidor, 7);
    QStringList senhas;
    // Password index is id − 1, so senhas.at(1) belongs to f2. The fixed "-kq7w" tail keeps a
    // password from matching the file by chance, so a hit means the password itself is stored.
    for (int id = 1; id <= 5; ++id) {
        senhas << QStringLiteral("senha-secreta-%1-kq7w").arg(id);
        InserirFuncionarioServidor(admin(), {7, id, QStringLiteral("f%1@polar.com.br").arg(id), senhas.last()});
    }
    ASSERT_TRUE(TStartupController::AtivarEmpresaComCNPJ(QStringLiteral("11222333000181"), ZeroDateTime()));
    // Five local rows show every employee arrived, so the absence checks below cannot pass just
    // because the table is empty.
    ASSERT_EQ(ContarLinhasLocais("funcionario"), 5);

    // Logins work offline against the digests, and a remembered login keeps a token, not the password.
    EXPECT_TRUE(Entra(QStringLiteral("f2@polar.com.br"), senhas.at(1)));
    // f1's password (index 0) must not open f2's account, so the offline check really compares
    // against f2's own digest.
    EXPECT_FALSE(Entra(QStringLiteral("f2@polar.com.br"), senhas.at(0)));
    // The remembered login carries a uuid-like value instead of the password; the search below
    // then also covers config_local.
    ASSERT_TRUE(TConfigLocalController::SalvarLoginLembrado(true, QStringLiteral("f2@polar.com.br"),
                                                            QStringLiteral("{F-7-2}")));

    const QByteArray arquivo = BytesDoBancoLocal();
    // A non-empty file that contains f3's e-mail proves the search reads the real database and not
    // an empty or wrong path.
    ASSERT_GT(arquivo.size(), 0);
    EXPECT_TRUE(arquivo.contains("f3@polar.com.br")) << "the employees are there";
    for (const QString& senha : senhas)
        EXPECT_FALSE(arquivo.contains(senha.toUtf8())) << senha.toStdString();
}

TEST_F(SenhasNoDispositivoTest, AServerStillInClearGivesTheDeviceNoPasswordUntilItsPasswordsAreConverted)
{
    InserirEmpresaServidor(admin(), 7, QStringLiteral("11222333000181"), QStringLiteral("Polar Refrigeração"));
    for (int id = 1; id <= 4; ++id)
        InserirFuncionarioServidor(admin(), {7, id, QStringLiteral("f%1@polar.com.br").arg(id), "1234"});
    AparelhoDaEmpresa(*servidor, 7);
    // As a server kept passwords before: two in clear, one without any.
    admin().exec("UPDATE funcionario SET Qorda_Pass = CONCAT('clara-', funcionario_id, '-zq') "
                 "WHERE funcionario_id IN (2, 3)");
    admin().exec("UPDATE funcionario SET Qorda_Pass = NULL WHERE funcionario_id = 4");

    Notificacoes n;
    ASSERT_TRUE(
        TStartupController::AtivarEmpresaComCNPJ(QStringLiteral("11222333000181"), ZeroDateTime(), n.callback()));
    // The warning counts only the two clear passwords: employee 4's NULL is not reported as
    // unprotected.
    EXPECT_EQ(n.textos(mtWarning),
              QStringList{QStringLiteral("2 funcionários estão com a senha sem proteção no servidor central e não "
                                         "poderão entrar neste aparelho até que o administrador converta as senhas "
                                         "(tarvik-senhas converter).")});
    // Three rows lack a digest: 2 and 3, whose clear text was withheld, and 4, which had none;
    // only employee 1 has one.
    EXPECT_EQ(ContarLinhasLocais("funcionario WHERE COALESCE(Senha_Hash, '') = ''"), 3);
    const QByteArray arquivo = BytesDoBancoLocal();
    EXPECT_FALSE(arquivo.contains("clara-2-zq"));
    EXPECT_FALSE(arquivo.contains("clara-3-zq"));
    EXPECT_TRUE(Entra(QStringLiteral("f1@polar.com.br"), QStringLiteral("1234")));
    // A withheld password means the clear text does not open the account offline either.
    EXPECT_FALSE(Entra(QStringLiteral("f2@polar.com.br"), QStringLiteral("clara-2-zq")));

    // The administrator converts the server; the next download brings the digests.
    const SaidaTarvikSenhas r = RodarTarvikSenhas(*servidor, {QStringLiteral("converter")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    Notificacoes depois;
    // An employee sync alone, with no new activation, brings the digests the converter wrote. No
    // warning remains because no clear password is left on the server.
    ASSERT_TRUE(TFuncionarioController::SincronizarFuncionarios(7, ZeroDateTime(), depois.callback()));
    EXPECT_TRUE(depois.textos(mtWarning).isEmpty());
    EXPECT_TRUE(Entra(QStringLiteral("f2@polar.com.br"), QStringLiteral("clara-2-zq")));
    EXPECT_TRUE(Entra(QStringLiteral("f3@polar.com.br"), QStringLiteral("clara-3-zq")));
    // Employee 4 is still NULL on the server and the converter leaves empty passwords alone, so an
    // empty password must not log in.
    EXPECT_FALSE(Entra(QStringLiteral("f4@polar.com.br"), QString())) << "no password is no login";
}

class ArquivoAntigoTest : public LocalDbTest {};

TEST_F(ArquivoAntigoTest, ClearPasswordsOfAnOlderFileBecomeDigestsAtStartUp)
{
    // A file as older versions wrote it: no digest column, clear passwords, and a remembered
    // password instead of a token.
    dm->conexao.exec(QStringLiteral("ALTER TABLE funcionario DROP COLUMN Senha_Hash"));
    dm->conexao.exec(QStringLiteral("ALTER TABLE config_local DROP COLUMN Token_Lembrete"));
    dm->conexao.exec(QStringLiteral("ALTER TABLE config_local DROP COLUMN Selo_Lembrete"));
    dm->conexao.exec(QStringLiteral("ALTER TABLE config_local ADD COLUMN Senha_Arm VARCHAR (50)"));
    dm->conexao.exec(QStringLiteral(
        "INSERT INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, Nome, Sit_Desativado, Sit_Qorda, "
        "Qorda_Pass, email) VALUES (1, 1, '{F1}', 'Rafael', 0, 1, 'antiga-senha-um-zx', 'um@tarvik.com.br'), "
        "(1, 2, '{F2}', 'Juliana', 0, 1, 'antiga-senha-dois-zx', 'dois@tarvik.com.br')"));
    // LembSenha 'S' with the e-mail and clear password stored is how the older layout kept
    // "Lembrar minha senha".
    dm->conexao.exec(QStringLiteral("INSERT INTO config_local (Empresa_id, Cnpj, LembSenha, Email_Arm, Senha_Arm) "
                                    "VALUES (1, '11222333000181', 'S', 'um@tarvik.com.br', 'antiga-senha-um-zx')"));
    // Destroying the module closes the file, and dm is cleared so nothing refers to the destroyed
    // object before the next start.
    module.reset();
    dm = nullptr;

    // Constructing Tdm again runs the start-up conversion on the old-layout file.
    module = std::make_unique<Tdm>(); // the start-up
    dm = module.get();
    ASSERT_TRUE(dm->conexao.isConnected());

    // This same query is repeated after the second start, and its row 0 is compared there.
    const TMemTable f = dm->conexao.query(QStringLiteral("SELECT Qorda_Pass, Senha_Hash FROM funcionario ORDER BY 1"));
    ASSERT_EQ(f.rowCount(), 2);
    for (int l = 0; l < 2; ++l) {
        EXPECT_EQ(f.asString(l, "Qorda_Pass"), "");
        EXPECT_TRUE(f.asString(l, "Senha_Hash").startsWith(QStringLiteral("pbkdf2-sha256$")));
    }
    // Logins with the old passwords succeed, so the digests were made from the stored clear text.
    EXPECT_TRUE(Entra(QStringLiteral("um@tarvik.com.br"), QStringLiteral("antiga-senha-um-zx")));
    EXPECT_TRUE(Entra(QStringLiteral("dois@tarvik.com.br"), QStringLiteral("antiga-senha-dois-zx")));
    // The remembered e-mail stays; the password goes with its column, and no token stands for it yet.
    QString email;
    // senhaLembrada starts true, so the false checked below proves ObterLoginLembrado wrote it
    // rather than leaving it.
    bool lembrar = false, senhaLembrada = true;
    ASSERT_TRUE(TConfigLocalController::ObterLoginLembrado(email, lembrar, senhaLembrada));
    EXPECT_EQ(email, QStringLiteral("um@tarvik.com.br"));
    EXPECT_TRUE(lembrar);
    EXPECT_FALSE(senhaLembrada);
    EXPECT_EQ(dm->conexao
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('config_local') "
                                         "WHERE name = 'Senha_Arm'"))
                  .toInt(),
              0);

    const QByteArray arquivo = BytesDoBancoLocal();
    EXPECT_FALSE(arquivo.contains("antiga-senha-um-zx"));
    EXPECT_FALSE(arquivo.contains("antiga-senha-dois-zx"));

    // A second start finds nothing to convert and keeps the digests as they are.
    module.reset();
    module = std::make_unique<Tdm>();
    dm = module.get();
    // A fresh digest would get a fresh salt (see the salt check below), so an equal string shows
    // the second start did not re-digest.
    EXPECT_EQ(dm->conexao.query(QStringLiteral("SELECT Qorda_Pass, Senha_Hash FROM funcionario ORDER BY 1"))
                  .asString(0, "Senha_Hash"),
              f.asString(0, "Senha_Hash"));
}

TEST(SenhaProtegida, DigestsAreSaltedPbkdf2InTheDocumentedFormatAndRejectAnythingElse)
{
    // Known PBKDF2-HMAC-SHA256 values, written in the format the server and the back office share.
    const QString conhecidos[][2] = {
        {QStringLiteral("password"),
         QStringLiteral("pbkdf2-sha256$1$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=")},
        {QStringLiteral("password"),
         QStringLiteral("pbkdf2-sha256$4096$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=")},
        {QStringLiteral("senha-ção"),
         QStringLiteral("pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$CuyYwwbROSSiB3o0NX89lNcKS5ktndmM/qOzSxiQ8qI=")},
    };
    // Each known digest must be recognised, must verify with its password, and must reject that
    // password with one extra character.
    for (const auto& c : conhecidos) {
        EXPECT_TRUE(SenhaProtegida::EhDigesto(c[1])) << c[1].toStdString();
        EXPECT_TRUE(SenhaProtegida::Confere(c[0], c[1])) << c[1].toStdString();
        EXPECT_FALSE(SenhaProtegida::Confere(c[0] + QLatin1Char('x'), c[1])) << c[1].toStdString();
    }

    const QString novo = SenhaProtegida::Gerar(QStringLiteral("1234"));
    // Gerar with no count uses 600000 iterations, as its prefix shows.
    EXPECT_TRUE(novo.startsWith(QStringLiteral("pbkdf2-sha256$600000$"))) << novo.toStdString();
    EXPECT_TRUE(SenhaProtegida::Confere(QStringLiteral("1234"), novo));
    // kIteracoesDeTeste keeps these two digests quick; with the same password, only their salts
    // can make them differ.
    const QString a = SenhaProtegida::Gerar(QStringLiteral("1234"), empresa_test::kIteracoesDeTeste);
    const QString b = SenhaProtegida::Gerar(QStringLiteral("1234"), empresa_test::kIteracoesDeTeste);
    EXPECT_NE(a, b) << "a fresh salt per digest";
    EXPECT_FALSE(a.contains(QStringLiteral("1234")));
    EXPECT_TRUE(SenhaProtegida::Confere(QStringLiteral("1234"), a));
    // A trailing space, an extra digit and an empty string all fail, so Confere compares the text
    // as given, without trimming.
    const QString naoConferem[] = {QStringLiteral("1234 "), QStringLiteral("12345"), QString()};
    for (const QString& s : naoConferem)
        EXPECT_FALSE(SenhaProtegida::Confere(s, a)) << s.toStdString();

    // Rejected in turn: empty, plain text, a non-numeric count, a zero count, a count of
    // 999999999, an empty salt, a key that is not base64, a fifth field, and another algorithm
    // name.
    const QString naoSaoDigestos[] = {QString(),
                                      QStringLiteral("1234"),
                                      QStringLiteral("pbkdf2-sha256$x$AA==$AA=="),
                                      QStringLiteral("pbkdf2-sha256$0$AA==$AA=="),
                                      QStringLiteral("pbkdf2-sha256$999999999$AA==$AA=="),
                                      QStringLiteral("pbkdf2-sha256$1000$$AA=="),
                                      QStringLiteral("pbkdf2-sha256$1000$AA==$não-base64"),
                                      QStringLiteral("pbkdf2-sha256$1000$AA==$AA==$AA=="),
                                      QStringLiteral("md5$1$AA==$AA==")};
    for (const QString& s : naoSaoDigestos) {
        EXPECT_FALSE(SenhaProtegida::EhDigesto(s)) << s.toStdString();
        EXPECT_FALSE(SenhaProtegida::Confere(QStringLiteral("1234"), s)) << s.toStdString();
    }
    // GerarVarias returns one digest for each password it is given.
    EXPECT_EQ(
        SenhaProtegida::GerarVarias({QStringLiteral("a"), QStringLiteral("b")}, empresa_test::kIteracoesDeTeste).size(),
        2);
}
