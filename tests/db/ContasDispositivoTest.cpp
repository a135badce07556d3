// Device accounts: each reaches its own company's rows only, whatever SQL it sends, and a revoked
// one is out at once.
#include "db/Exception.h"
#include "db/MySqlConnection.h"
#include "support/MySqlTestDatabase.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Two companies with a row of their own in every table a device reaches, and a deletion each.
void DuasEmpresas(MySqlTestDatabase& db)
{
    // Every value takes the company's number, so company 1 gets '{F1}', '{C1}', '{P1}' and '{O1}',
    // and company 2 gets the same names ending in 2. The write tests below aim at those company-2
    // names.
    for (int e : {1, 2}) {
        const QString n = QString::number(e);
        // The two CNPJs differ so the first test can ask for both in one query and expect a device
        // to find exactly one.
        db.ExecDirect(QStringLiteral("INSERT INTO empresas (empresa_id, cnpj, nomefantasia) VALUES (%1, '%2', 'E%1')")
                          .arg(n, e == 1 ? QStringLiteral("11222333000181") : QStringLiteral("99888777000166")));
        // The stored Qorda_Pass is already in the pbkdf2 form, which the last test expects a
        // device to read back unchanged.
        db.ExecDirect(QStringLiteral("INSERT INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, email, "
                                     "Qorda_Pass) VALUES (%1, 1, '{F%1}', 'f%1@x', 'pbkdf2-sha256$1$c2Fs$ZGln')")
                          .arg(n));
        db.ExecDirect(QStringLiteral("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao) "
                                     "VALUES (%1, 0, '{C%1}', 'Cliente %1')")
                          .arg(n));
        db.ExecDirect(QStringLiteral("INSERT INTO produto_servico (empresa_id, prodserver_uuid, descricao) "
                                     "VALUES (%1, '{P%1}', 'Produto %1')")
                          .arg(n));
        db.ExecDirect(QStringLiteral("INSERT INTO ordem_servico (empresa_id, id, ordem_uuid, descricao) "
                                     "VALUES (%1, 0, '{O%1}', 'Ordem %1')")
                          .arg(n));
        // Each order gets two items: '{I1}'/'{I2}' stay and are the targets of the write cases,
        // while '{X1}'/'{X2}' exist only to be deleted below.
        for (const char* item : {"I", "X"})
            db.ExecDirect(QStringLiteral("INSERT INTO ordem_servico_itens (item_uuid, ordem_uuid, prodserver_uuid, "
                                         "descricao) VALUES ('{%2%1}', '{O%1}', '{P%1}', 'Item %1')")
                              .arg(n, QLatin1String(item)));
        // The statement gives the attachment '{A%1}' no empresa_id; as the third test checks, a
        // back-office row takes its order's company.
        db.ExecDirect(QStringLiteral("INSERT INTO ordem_servico_anexos (item_uuid, ordem_uuid, tipo, arquivo_anexo) "
                                     "VALUES ('{A%1}', '{O%1}', 'foto', 'bytes %1')")
                          .arg(n));
        // Deleting '{X%1}' gives each company one deletion. The first test names deletions among
        // its 13 tables and expects each table to hold a row of the account's company.
        db.ExecDirect(QStringLiteral("DELETE FROM ordem_servico_itens WHERE item_uuid = '{X%1}'").arg(n));
        // The checklist template, its item and the custom field take the company's number as id.
        for (const char* sql :
             {"INSERT INTO checklist_modelo (id, empresa_id, nome) VALUES (%1, %1, 'Modelo %1')",
              "INSERT INTO checklist_itens (id, modelo_id, descricao) VALUES (%1, %1, 'Item %1')",
              "INSERT INTO campos_personalizados (id, empresa_id, nome) VALUES (%1, %1, 'Campo %1')",
              "INSERT INTO checklist_resposta (ordem_uuid, item_id, resposta) VALUES ('{O%1}', %1, 'sim')",
              "INSERT INTO ordem_campos_valor (ordem_uuid, campo_id, valor) VALUES ('{O%1}', %1, 'v')"})
            db.ExecDirect(QString::fromLatin1(sql).arg(n));
    }
}

// Every row of company 2, as the back office sees it.
QString RetratoDaEmpresa2(MySqlTestDatabase& db)
{
    // For each listed table, appends its name and every column value of every company-2 row, read
    // through the admin connection. Any changed value, added row or lost row therefore makes two
    // snapshots differ.
    QString retrato;
    for (const char* tabela :
         {"empresas", "funcionario", "clientes", "produto_servico", "ordem_servico", "ordem_servico_itens",
          "ordem_servico_anexos", "sinc_exclusoes", "sequenciais", "checklist_modelo", "checklist_itens",
          "campos_personalizados", "checklist_resposta", "ordem_campos_valor"}) {
        // Every listed table is filtered on empresa_id, including child tables whose inserts above
        // never name it, so each of them carries that column on the server.
        const TMemTable t = db.admin().query(
            QStringLiteral("SELECT * FROM %1 WHERE empresa_id = 2").arg(QLatin1String(tabela)));
        retrato += QLatin1String(tabela) + QLatin1Char(':');
        for (int r = 0; r < t.rowCount(); ++r)
            for (const QString& coluna : t.columns())
                retrato += t.value(r, coluna).toString() + QLatin1Char('|');
    }
    return retrato;
}

} // namespace

TEST(ContasDispositivo, EachAccountSeesItsOwnCompanyInEveryTableItReaches)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    DuasEmpresas(db);
    // Each company gets a fresh account from NewDeviceAccount and a connection of its own, so what
    // one sees is checked apart from the other.
    for (int empresa : {1, 2}) {
        SCOPED_TRACE(empresa);
        TMySqlConnection conn;
        conn.setSettings(db.NewDeviceAccount(empresa));
        // SHOW DATABASES lists what the account may reach. After dropping information_schema,
        // which MySQL lists for any user, exactly one name must remain: db.name() followed by
        // "_empresa_2" for company 2.
        const TMemTable bancos = conn.query(QStringLiteral("SHOW DATABASES"));
        QStringList nomes;
        for (int r = 0; r < bancos.rowCount(); ++r)
            nomes << bancos.value(r, bancos.columns().first()).toString();
        nomes.removeAll(QStringLiteral("information_schema"));
        EXPECT_EQ(nomes, QStringList{db.name() + QStringLiteral("_empresa_%1").arg(empresa)});

        // Each table the account can list must be readable and hold only rows whose empresa_id is
        // the account's company.
        const TMemTable tabelas = conn.query(QStringLiteral("SHOW TABLES"));
        int lidas = 0;
        for (int r = 0; r < tabelas.rowCount(); ++r) {
            const QString tabela = tabelas.value(r, tabelas.columns().first()).toString();
            if (tabela.endsWith(QLatin1String("_historico")))
                continue; // written, never read, by the devices
            SCOPED_TRACE(tabela.toStdString());
            const TMemTable linhas = conn.query(QStringLiteral("SELECT empresa_id FROM `%1`").arg(tabela));
            // Requiring at least one row keeps an empty table from passing the empresa_id check
            // below without proving anything.
            EXPECT_GT(linhas.rowCount(), 0);
            for (int k = 0; k < linhas.rowCount(); ++k)
                EXPECT_EQ(linhas.value(k, QStringLiteral("empresa_id")).toInt(), empresa);
            ++lidas;
        }
        // The count pins the set of readable tables: a table newly reachable by devices, or one
        // that stops being reachable, moves it off 13 and fails here.
        EXPECT_EQ(lidas, 13) << "empresas, funcionario, clientes, produto_servico, the three order tables, deletions, "
                                "checklist templates and items, custom fields, answers and values";
        // Both companies' CNPJs are asked for at once. A count of 1 means the other company's row
        // stays hidden, so a device cannot reach it by CNPJ either.
        EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM empresas WHERE cnpj IN "
                                             "('11222333000181', '99888777000166')"))
                      .toInt(),
                  1)
            << "activating with the other company's CNPJ finds nothing";
    }
}

TEST(ContasDispositivo, WritesThatWouldTouchOrCreateAnotherCompanysRowsFailAndChangeNothing)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    DuasEmpresas(db);
    // Snapshot of every company-2 row before any statement runs; it is compared at the end to
    // prove nothing of company 2 changed.
    const QString antes = RetratoDaEmpresa2(db);
    TMySqlConnection conn;
    // db.settings() connects as company 1's device, as the third test's count of rows with
    // empresa_id = 1 shows.
    conn.setSettings(db.settings());

    struct Caso {
        const char* sql;
        bool falha; // refused by the server; otherwise it finds no row of the other company
    };
    // The first three cases target company-2 rows by uuid; they are allowed but must match
    // nothing. Every other case must be refused by the server: inserts naming company 2 or
    // colliding with its keys through ON DUPLICATE KEY, a history insert, the sequence function
    // and table, and an unfiltered delete of orders.
    const Caso casos[] = {
        {"UPDATE clientes SET Razao = 'x' WHERE cliente_uuid = '{C2}'", false},
        {"UPDATE ordem_servico_anexos SET arquivo_anexo = NULL WHERE item_uuid = '{A2}'", false},
        {"DELETE FROM ordem_servico_itens WHERE item_uuid = '{I2}'", false},
        {"INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid) VALUES (2, 0, '{N}')", true},
        {"INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao) VALUES (1, 0, '{C2}', 'x') "
         "ON DUPLICATE KEY UPDATE Razao = 'x'",
         true},
        {"INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid) VALUES (1, 0, '{C2}') "
         "ON DUPLICATE KEY UPDATE empresa_id = 1, Razao = 'x'",
         true},
        {"INSERT INTO ordem_servico (empresa_id, id, ordem_uuid) VALUES (1, 0, '{O2}') "
         "ON DUPLICATE KEY UPDATE empresa_id = VALUES(empresa_id), descricao = 'x'",
         true},
        {"INSERT INTO ordem_servico_itens (item_uuid, ordem_uuid, prodserver_uuid, descricao) "
         "VALUES ('{I2}', '{O1}', '{P1}', 'x') ON DUPLICATE KEY UPDATE descricao = 'x'",
         true},
        {"INSERT INTO ordem_servico_anexos (item_uuid, ordem_uuid, tipo) VALUES ('{A2}', '{O2}', 'foto') "
         "ON DUPLICATE KEY UPDATE arquivo_anexo = NULL",
         true},
        {"INSERT INTO ordem_servico_historico (empresa_id, id, ordem_uuid) VALUES (2, 1, '{O2}')", true},
        {"SELECT fn_proximo_sequencial(2, 'ordem_servico')", true},
        {"UPDATE sequenciais SET ultimo = 2147483647", true},
        {"DELETE FROM ordem_servico", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        // An allowed statement must return 0 from exec and be a case marked as not failing. A
        // refused one must arrive as EDatabaseError and be marked as failing, so each case is
        // judged whichever way it goes.
        try {
            EXPECT_EQ(conn.exec(QString::fromUtf8(c.sql)), 0);
            EXPECT_FALSE(c.falha) << "allowed";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(c.falha) << e.what();
        }
    }
    // The base tables are out of reach by name as well.
    EXPECT_THROW(conn.query(QStringLiteral("SELECT * FROM `%1`.clientes").arg(db.name())), EDatabaseError);

    // An order sent with a number of its own is numbered by the server in the device's company.
    conn.exec(QStringLiteral("INSERT INTO ordem_servico (empresa_id, id, ordem_uuid) VALUES (1, 2147483647, '{O9}')"));
    // The id 2147483647 sent by the device is discarded: the admin reads back 2, the number the
    // server gave the order in company 1.
    EXPECT_EQ(db.admin().scalar(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = '{O9}'")).toInt(), 2);
    // Equal snapshots show that no case changed a row of company 2, whether refused or allowed,
    // and neither did the numbered insert.
    EXPECT_EQ(RetratoDaEmpresa2(db), antes);
}

TEST(ContasDispositivo, ItemsAndAttachmentsTakeTheDevicesCompany)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    DuasEmpresas(db);
    TMySqlConnection conn;
    // Connects as company 1's device.
    conn.setSettings(db.settings());
    // Even one named for another company's order: it is the device's own row, which the other
    // company never sees.
    for (const char* ordem : {"{O1}", "{O2}"})
        conn.exec(QStringLiteral("INSERT INTO ordem_servico_itens (item_uuid, ordem_uuid, prodserver_uuid, descricao) "
                                 "VALUES (:i, :o, '{P1}', 'novo')"),
                  {{QStringLiteral("i"), QStringLiteral("{N-%1}").arg(QLatin1String(ordem))},
                   {QStringLiteral("o"), QLatin1String(ordem)}});
    // Both new items count under empresa_id 1, including the one naming company 2's order '{O2}'.
    // Their uuids come out as '{N-{O1}}' and '{N-{O2}}'.
    EXPECT_EQ(db.admin()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens WHERE descricao = 'novo' "
                                         "AND empresa_id = 1"))
                  .toInt(),
              2);
    // The back office's rows take their order's company.
    db.ExecDirect(QStringLiteral("INSERT INTO ordem_servico_anexos (item_uuid, ordem_uuid, tipo) "
                                 "VALUES ('{B}', '{O2}', 'pdf')"));
    // Inserted by the back office with no empresa_id, the attachment of '{O2}' is stored under
    // company 2.
    EXPECT_EQ(db.admin().scalar(QStringLiteral("SELECT empresa_id FROM ordem_servico_anexos WHERE item_uuid = '{B}'"))
                  .toInt(),
              2);
}

TEST(ContasDispositivo, AnAccountIsMadeForACompanysCnpjAndARevokedOneIsOutAtOnce)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    DuasEmpresas(db);
    // The admin session lives only inside the lambda and is destroyed when it returns. conta is
    // the first row of the procedure's result, read below as user, password and database.
    const QStringList conta = [&] {
        MySqlDirectSession admin(db.adminSettings());
        return admin.FirstRow(QStringLiteral("CALL criar_conta_dispositivo('99.888.777/0001-66', 'Tablet 7')"));
    }();
    // Three values are required before at() is used on indexes 0 to 2.
    ASSERT_EQ(conta.size(), 3);
    // The password must be exactly 40 lowercase hexadecimal characters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(conta.at(1)).hasMatch()) << "a strong password";
    // The CNPJ was given with punctuation yet matched company 2's digits-only cnpj, so the
    // account's database is that company's.
    EXPECT_EQ(conta.at(2), db.name() + QStringLiteral("_empresa_2"));
    // Starts from the test settings for the server address, then swaps in the new account's user,
    // password and database.
    MySqlSettings s = db.settings();
    s.user = conta.at(0);
    s.password = conta.at(1);
    s.database = conta.at(2);
    TMySqlConnection aberta;
    aberta.setSettings(s);
    // The new account reads company 2's empresas row.
    EXPECT_EQ(aberta.scalar(QStringLiteral("SELECT cnpj FROM empresas")).toString(), "99888777000166");

    // A CNPJ that matches no company makes the procedure fail, and ExecDirect reports it as
    // std::runtime_error.
    EXPECT_THROW(db.ExecDirect(QStringLiteral("CALL criar_conta_dispositivo('00000000000000', 'x')")),
                 std::runtime_error);

    // Revocation takes the user name the procedure returned.
    db.ExecDirect(QStringLiteral("CALL revogar_conta_dispositivo('%1')").arg(conta.at(0)));
    EXPECT_THROW(aberta.scalar(QStringLiteral("SELECT cnpj FROM empresas")), EDatabaseError) << "the open session ended";
    TMySqlConnection nova;
    nova.setSettings(s);
    // A fresh login with the same credentials must be refused with a message containing the phrase
    // checked below; reaching ADD_FAILURE means it got in.
    try {
        nova.scalar(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "a revoked account got in";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("recusou o usuário"))) << e.what();
    }
    // After revocation, the account's row in contas_dispositivo holds a non-null revogada_em.
    EXPECT_EQ(db.admin()
                  .scalar(QStringLiteral("SELECT revogada_em IS NOT NULL FROM contas_dispositivo WHERE usuario = :u"),
                          {{QStringLiteral("u"), conta.at(0)}})
                  .toInt(),
              1);
}

TEST(ContasDispositivo, AnEmployeesPasswordReachesADeviceOnlyAsADigest)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    DuasEmpresas(db);
    // A server whose clear passwords were not converted yet.
    db.ExecDirect(QStringLiteral("INSERT INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, email, "
                                 "Qorda_Pass) VALUES (1, 2, '{F-CLARO}', 'claro@x', 'segredo')"));
    TMySqlConnection conn;
    conn.setSettings(db.settings());
    // The device reads its company's two employees. ORDER BY funcionario_uuid puts '{F-CLARO}'
    // before '{F1}' because '-' sorts before '1'.
    const TMemTable t =
        conn.query(QStringLiteral("SELECT funcionario_uuid, Qorda_Pass FROM funcionario ORDER BY funcionario_uuid"));
    ASSERT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.asString(0, QStringLiteral("funcionario_uuid")), "{F-CLARO}");
    // The clear password is replaced by the marker sem-protecao.
    EXPECT_EQ(t.asString(0, QStringLiteral("Qorda_Pass")), "sem-protecao") << "what it is, never the password";
    // A value already in the pbkdf2 form reaches the device as stored.
    EXPECT_EQ(t.asString(1, QStringLiteral("Qorda_Pass")), "pbkdf2-sha256$1$c2Fs$ZGln");
}
