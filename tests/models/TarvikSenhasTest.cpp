// The administrator's command tarvik-senhas run as a program against the real server: the
// conversion of a server's clear passwords in place, and setting one employee's password.
#include "db/SenhaProtegida.h"

#include "EmpresaTestSupport.h"
#include "TarvikSenhas.h"

using namespace empresa_test;

namespace {

// The fixture reads the server's Qorda_Pass directly through admin(), never through the program
// under test.
class TarvikSenhasTest : public DispositivoComServidorTest {
protected:
    QString Senha(int empresa, int id)
    {
        return admin()
            .scalar(QStringLiteral("SELECT Qorda_Pass FROM funcionario WHERE empresa_id = :e AND funcionario_id = :f"),
                    {{QStringLiteral("e"), empresa}, {QStringLiteral("f"), id}})
            .toString();
    }
    // Todas lists every row ordered by company, then employee, and shows NULL as '<nulo>' so NULL
    // and '' stay distinct when lists are compared.
    QStringList Todas()
    {
        const TMemTable t = admin().query(
            QStringLiteral("SELECT COALESCE(Qorda_Pass, '<nulo>') AS s FROM funcionario ORDER BY empresa_id, "
                           "funcionario_id"));
        QStringList r;
        for (int l = 0; l < t.rowCount(); ++l)
            r << t.asString(l, QStringLiteral("s"));
        return r;
    }
};

} // namespace

TEST_F(TarvikSenhasTest, ConvertsEveryClearPasswordInPlaceOnceAndLeavesTheRestAlone)
{
    InserirEmpresaServidor(admin(), 7, QStringLiteral("11222333000181"), QStringLiteral("Polar Refrigeração"));
    for (int id = 1; id <= 5; ++id)
        InserirFuncionarioServidor(admin(), {7, id, QStringLiteral("f%1@polar.com.br").arg(id), "1234"});
    // The helper already stores a digest for employee 1; the program counts it as "já protegidas"
    // and leaves it byte for byte.
    const QString digestoJaFeito = Senha(7, 1);
    // Kept byte for byte, spaces and capitals included: the column's collation must not blur them.
    admin().exec("UPDATE funcionario SET Qorda_Pass = 'um-xq' WHERE funcionario_id = 2");
    admin().exec("UPDATE funcionario SET Qorda_Pass = 'Dois Xq ' WHERE funcionario_id = 3");
    admin().exec("UPDATE funcionario SET Qorda_Pass = '' WHERE funcionario_id = 4");
    admin().exec("UPDATE funcionario SET Qorda_Pass = NULL WHERE funcionario_id = 5");
    // Every row gets an old updated_on, so the count below picks out only the rows the converter
    // touched.
    admin().exec("UPDATE funcionario SET updated_on = '2025-01-10 08:00:00'");

    const SaidaTarvikSenhas r = RodarTarvikSenhas(*servidor, {QStringLiteral("converter")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    // 2 converted (ids 2 and 3), 1 already protected (id 1), and 2 empty (id 4 with '' and id 5
    // with NULL).
    EXPECT_TRUE(r.saida.contains(QStringLiteral("Senhas convertidas: 2; já protegidas: 1; vazias: 2.")))
        << r.saida.toStdString();
    EXPECT_EQ(Senha(7, 1), digestoJaFeito);
    for (const auto& [id, clara] : {std::pair{2, "um-xq"}, std::pair{3, "Dois Xq "}}) {
        const QString digesto = Senha(7, id);
        EXPECT_TRUE(digesto.startsWith(QStringLiteral("pbkdf2-sha256$600000$"))) << digesto.toStdString();
        EXPECT_TRUE(SenhaProtegida::Confere(QString::fromUtf8(clara), digesto)) << clara;
    }
    // mid(3) takes ids 4 and 5: '' stays '' and NULL stays NULL.
    EXPECT_EQ(Todas().mid(3), QStringList({QString(), QStringLiteral("<nulo>")}));
    // Converted rows count as changed, so devices download their digests at the next run.
    EXPECT_EQ(admin().scalar("SELECT COUNT(*) FROM funcionario WHERE updated_on > '2025-01-10 08:00:00'").toInt(), 2);

    const QStringList antes = Todas();
    const SaidaTarvikSenhas again = RodarTarvikSenhas(*servidor, {QStringLiteral("converter")});
    ASSERT_EQ(again.codigo, 0) << again.erros.toStdString();
    // After the first run the two converted rows count as protected: 0 converted, 3 protected, 2
    // empty.
    EXPECT_TRUE(again.saida.contains(QStringLiteral("Senhas convertidas: 0; já protegidas: 3; vazias: 2.")))
        << again.saida.toStdString();
    EXPECT_EQ(Todas(), antes) << "a second run changes nothing";
}

TEST_F(TarvikSenhasTest, SetsOneEmployeesPasswordFoundByEMailAndCnpjOrByUuidAndRefusesBadInput)
{
    // Company 8 has an e-mail that also belongs to company 7's employee 1, so a lookup by e-mail
    // must be scoped by CNPJ. Employees 2 and 3 share an e-mail to produce the ambiguous case.
    InserirEmpresaServidor(admin(), 7, QStringLiteral("11222333000181"), QStringLiteral("Polar Refrigeração"));
    InserirEmpresaServidor(admin(), 8, QStringLiteral("45723174000110"), QStringLiteral("Outra"));
    InserirFuncionarioServidor(admin(), {7, 1, QStringLiteral("f1@polar.com.br")});
    InserirFuncionarioServidor(admin(), {7, 2, QStringLiteral("dup@polar.com.br")});
    InserirFuncionarioServidor(admin(), {7, 3, QStringLiteral("dup@polar.com.br")});
    InserirFuncionarioServidor(admin(), {8, 1, QStringLiteral("f1@polar.com.br")});

    // mensagem is matched against the start of standard output on success and of standard error on
    // failure; semAmbiente names variables removed for that case only.
    struct Caso {
        QStringList args;
        QByteArray entrada;
        int codigo;
        QString mensagem;
        int alterado; // funcionario_id of company 7 whose password becomes entrada; 0: nothing changes
        QStringList semAmbiente = {};
    };
    const QString cnpj = QStringLiteral("11.222.333/0001-81");
    const QString uuid1 = QStringLiteral("{F-7-1}");
    // Exit codes: 0 on success, 1 for a lookup failure, a refused password or a server error, and
    // 2 for wrong options or no way to ask for the server password. The first case shows the
    // e-mail match ignores case and the CNPJ may carry punctuation; the second shows input without
    // a newline is accepted.
    const Caso casos[] = {
        {{"--email", "F1@Polar.com.br", "--cnpj", cnpj}, "nova-um\n", 0, "Senha de Funcionário definida.", 1},
        {{"--uuid", "{F-7-2}"}, "nova-dois", 0, "Senha de Funcionário definida.", 2},
        {{"--uuid", "{nada}"}, "x\n", 1, "Nenhum funcionário com o funcionario_uuid {nada}.", 0},
        {{"--email", "f1@polar.com.br", "--cnpj", "11222333000262"},
         "x\n",
         1,
         "Nenhum funcionário com o e-mail f1@polar.com.br na empresa de CNPJ 11222333000262.",
         0},
        {{"--email", "dup@polar.com.br", "--cnpj", cnpj},
         "x\n",
         1,
         "Há 2 funcionários com o e-mail dup@polar.com.br na empresa de CNPJ " + cnpj +
             ": indique qual pelo funcionario_uuid (--uuid).",
         0},
        {{"--uuid", uuid1},
         "Maiuscula\n",
         1,
         "A senha não pode ter letras maiúsculas: o aplicativo confere a senha digitada em minúsculas.",
         0},
        {{"--uuid", uuid1},
         " espaco\n",
         1,
         "A senha não pode começar nem terminar com espaço: o aplicativo os descarta ao conferir a senha digitada.",
         0},
        {{"--uuid", uuid1}, "\n", 1, "A senha não pode ficar vazia.", 0},
        {{"--email", "f1@polar.com.br"},
         "x\n",
         2,
         "Indique o funcionário por --uuid, ou por --email e --cnpj (um dos dois).",
         0},
        {{"--uuid", uuid1, "--email", "f1@polar.com.br", "--cnpj", cnpj},
         "x\n",
         2,
         "Indique o funcionário por --uuid, ou por --email e --cnpj (um dos dois).",
         0},
        {{"--uuid", uuid1},
         "x\n",
         2,
         "Sem terminal para perguntar a senha do servidor: defina TARVIK_DB_PASSWORD.",
         0,
         {"TARVIK_DB_PASSWORD"}},
        // Without the test server's CA, the system's authorities do not vouch for its certificate.
        {{"--uuid", uuid1}, "x\n", 1, "Erro no servidor central: ", 0, {"TARVIK_DB_CA"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString() + " <- " + c.entrada.toStdString());
        // A snapshot taken before each case lets the refused cases be checked to change nothing.
        const QStringList antes = Todas();
        const SaidaTarvikSenhas r =
            RodarTarvikSenhas(*servidor, QStringList{QStringLiteral("definir")} + c.args, c.entrada, c.semAmbiente);
        EXPECT_EQ(r.codigo, c.codigo) << r.erros.toStdString();
        // The message, or its start where the rest is the server's own words.
        EXPECT_TRUE((c.codigo == 0 ? r.saida : r.erros).startsWith(c.mensagem)) << r.erros.toStdString();
        if (c.alterado == 0) {
            EXPECT_EQ(Todas(), antes);
            continue;
        }
        const QString digesto = Senha(7, c.alterado);
        EXPECT_TRUE(digesto.startsWith(QStringLiteral("pbkdf2-sha256$600000$"))) << digesto.toStdString();
        // The input is trimmed before checking, so "nova-um\n" must verify as "nova-um".
        EXPECT_TRUE(SenhaProtegida::Confere(QString::fromUtf8(c.entrada).trimmed(), digesto));
        QStringList esperado = antes;
        // Todas lists company 7's ids 1 to 3 first, so row alterado − 1 is that employee's:
        // alterado 2 gives index 1.
        esperado[c.alterado - 1] = digesto;
        EXPECT_EQ(Todas(), esperado) << "only that employee's password changes";
    }
}
