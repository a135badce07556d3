// Employees' passwords on the device: only salted digests reach the local file, and files written
// before are converted at start-up.
#include "controllers/FuncionarioController.h"
#include "controllers/StartupController.h"
#include "db/AppPaths.h"
#include "db/SenhaProtegida.h"

#include "EmpresaTestSupport.h"

#include <QFile>

using namespace empresa_test;

namespace {

// Every byte the device keeps of its database: the file and its journal.
QByteArray BytesDoBancoLocal()
{
    QByteArray tudo;
    for (const QString& sufixo :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        QFile f(AppPaths::DatabasePath() + sufixo);
        if (f.open(QIODevice::ReadOnly))
            tudo += f.readAll();
    }
    return tudo;
}

bool Entra(const QString& email, const QString& senha)
{
    int codigo = 0;
    QString nome, cargo, uuid;
    return TFuncionarioController::ValidarLogin(email, senha, codigo, nome, cargo, uuid);
}

} // namespace

class SenhasNoDispositivoTest : public DispositivoComServidorTest {};

TEST_F(SenhasNoDispositivoTest, TheFileOfAnActivatedDeviceHoldsNoEmployeesPassword)
{
    InserirEmpresaServidor(admin(), 7, QStringLiteral("11222333000181"), QStringLiteral("Polar Refrigeração"));
    AparelhoDaEmpresa(*servidor, 7);
    QStringList senhas;
    for (int id = 1; id <= 5; ++id) {
        senhas << QStringLiteral("senha-secreta-%1-kq7w").arg(id);
        InserirFuncionarioServidor(admin(), {7, id, QStringLiteral("f%1@polar.com.br").arg(id), senhas.last()});
    }
    ASSERT_TRUE(TStartupController::AtivarEmpresaComCNPJ(QStringLiteral("11222333000181"), ZeroDateTime()));
    ASSERT_EQ(ContarLinhasLocais("funcionario"), 5);

    const QByteArray arquivo = BytesDoBancoLocal();
    ASSERT_GT(arquivo.size(), 0);
    EXPECT_TRUE(arquivo.contains("f3@polar.com.br")) << "the employees are there";
    for (const QString& senha : senhas)
        EXPECT_FALSE(arquivo.contains(senha.toUtf8())) << senha.toStdString();

    // Logins still work offline against the digests.
    EXPECT_TRUE(Entra(QStringLiteral("f2@polar.com.br"), senhas.at(1)));
    EXPECT_FALSE(Entra(QStringLiteral("f2@polar.com.br"), senhas.at(0)));
}

class ArquivoAntigoTest : public LocalDbTest {};

TEST_F(ArquivoAntigoTest, ClearPasswordsOfAnOlderFileBecomeDigestsAtStartUp)
{
    // A file as older versions wrote it: no digest column, clear passwords, and a remembered
    // password kept although the user had not asked for it.
    dm->conexao.exec(QStringLiteral("ALTER TABLE funcionario DROP COLUMN Senha_Hash"));
    dm->conexao.exec(QStringLiteral(
        "INSERT INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, Nome, Sit_Desativado, Sit_Qorda, "
        "Qorda_Pass, email) VALUES (1, 1, '{F1}', 'Rafael', 0, 1, 'antiga-senha-um-zx', 'um@tarvik.com.br'), "
        "(1, 2, '{F2}', 'Juliana', 0, 1, 'antiga-senha-dois-zx', 'dois@tarvik.com.br')"));
    dm->conexao.exec(QStringLiteral("INSERT INTO config_local (Empresa_id, Cnpj, LembSenha, Email_Arm, Senha_Arm) "
                                    "VALUES (1, '11222333000181', 'N', 'um@tarvik.com.br', 'antiga-senha-um-zx')"));
    module.reset();
    dm = nullptr;

    module = std::make_unique<Tdm>(); // the start-up
    dm = module.get();
    ASSERT_TRUE(dm->conexao.isConnected());

    const TMemTable f = dm->conexao.query(QStringLiteral("SELECT Qorda_Pass, Senha_Hash FROM funcionario ORDER BY 1"));
    ASSERT_EQ(f.rowCount(), 2);
    for (int l = 0; l < 2; ++l) {
        EXPECT_EQ(f.asString(l, "Qorda_Pass"), "");
        EXPECT_TRUE(f.asString(l, "Senha_Hash").startsWith(QStringLiteral("pbkdf2-sha256$")));
    }
    EXPECT_TRUE(Entra(QStringLiteral("um@tarvik.com.br"), QStringLiteral("antiga-senha-um-zx")));
    EXPECT_TRUE(Entra(QStringLiteral("dois@tarvik.com.br"), QStringLiteral("antiga-senha-dois-zx")));
    EXPECT_EQ(dm->conexao.scalar(QStringLiteral("SELECT Email_Arm FROM config_local")).toString(),
              QStringLiteral("um@tarvik.com.br"));
    EXPECT_EQ(dm->conexao.scalar(QStringLiteral("SELECT Senha_Arm FROM config_local")).toString(), QString());

    const QByteArray arquivo = BytesDoBancoLocal();
    EXPECT_FALSE(arquivo.contains("antiga-senha-um-zx"));
    EXPECT_FALSE(arquivo.contains("antiga-senha-dois-zx"));

    // A second start finds nothing to convert and keeps the digests as they are.
    module.reset();
    module = std::make_unique<Tdm>();
    dm = module.get();
    EXPECT_EQ(dm->conexao.query(QStringLiteral("SELECT Qorda_Pass, Senha_Hash FROM funcionario ORDER BY 1"))
                  .asString(0, "Senha_Hash"),
              f.asString(0, "Senha_Hash"));
}

TEST(SenhaProtegida, DigestsAreSaltedAndRejectAnythingElse)
{
    const QString a = SenhaProtegida::Gerar(QStringLiteral("1234"));
    const QString b = SenhaProtegida::Gerar(QStringLiteral("1234"));
    EXPECT_NE(a, b) << "a fresh salt per digest";
    EXPECT_FALSE(a.contains(QStringLiteral("1234")));
    EXPECT_TRUE(SenhaProtegida::Confere(QStringLiteral("1234"), a));
    EXPECT_TRUE(SenhaProtegida::Confere(QStringLiteral("1234"), b));
    const QString naoConferem[] = {QStringLiteral("1234 "), QStringLiteral("12345"), QString()};
    for (const QString& s : naoConferem)
        EXPECT_FALSE(SenhaProtegida::Confere(s, a)) << s.toStdString();
    const QString armazenados[] = {QString(), QStringLiteral("1234"), QStringLiteral("pbkdf2-sha256$x$AA==$AA=="),
                                   QStringLiteral("pbkdf2-sha256$999999999$AA==$AA=="),
                                   QStringLiteral("md5$1$AA==$AA==")};
    for (const QString& s : armazenados)
        EXPECT_FALSE(SenhaProtegida::Confere(QStringLiteral("1234"), s)) << s.toStdString();
    EXPECT_EQ(SenhaProtegida::GerarVarias({QStringLiteral("a"), QStringLiteral("b")}).size(), 2);
}
