// The company record on the server and on the device, and the emptying of the local database.
#include "models/EmpresaModel.h"
#include "controllers/EmpresaController.h"

#include "EmpresaTestSupport.h"

using namespace empresa_test;

namespace {

// The local tables in the order they are emptied.
const QStringList kTabelas = {"campos_personalizados", "checklist_itens",    "checklist_modelo",
                              "checklist_resposta",    "clientes",           "empresas",
                              "funcionario",           "ordem_campos_valor", "ordem_servico_anexos",
                              "ordem_servico_itens",   "produto_servico",    "ordem_servico",
                              "config_local"};

// One row in every local table.
void PreencherTodasAsTabelas()
{
    // Parents are inserted before their children (checklist_modelo before checklist_itens,
    // ordem_servico before its answers, values, attachments and items), an order that differs from
    // the clearing order in kTabelas.
    const char* const inserts[] = {
        "INSERT INTO campos_personalizados (id, empresa_id, nome) VALUES (1, 1, 'Voltagem')",
        "INSERT INTO checklist_modelo (id, empresa_id, nome) VALUES (1, 1, 'Padrão')",
        "INSERT INTO checklist_itens (id, modelo_id, descricao) VALUES (1, 1, 'Limpar filtro')",
        "INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao) VALUES (1, 1, '{C1}', 'Cliente')",
        "INSERT INTO empresas (empresa_id, cnpj, nomefantasia) VALUES (1, '11222333000181', 'Empresa')",
        "INSERT INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, Nome) VALUES (1, 1, '{F1}', 'Ana')",
        "INSERT INTO ordem_servico (id, empresa_id, ordem_uuid, status) VALUES (0, 1, '{O1}', 'ABERTA')",
        "INSERT INTO checklist_resposta (id, resposta_uuid, ordem_uuid, item_id, resposta) VALUES (1, '{R1}', '{O1}', 1, "
        "'sim')",
        "INSERT INTO ordem_campos_valor (id, valor_uuid, ordem_uuid, campo_id, valor) VALUES (1, '{V1}', '{O1}', 1, "
        "'220')",
        "INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo) VALUES (1, '{A1}', '{O1}', 'foto')",
        "INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao) "
        "VALUES (1, '{I1}', '{O1}', '{P1}', 'produto', 'Filtro')",
        "INSERT INTO produto_servico (id, empresa_id, prodserver_uuid, descricao) VALUES (1, 1, '{P1}', 'Filtro')",
        "INSERT INTO config_local (Empresa_id, Cnpj) VALUES (1, '11222333000181')",
    };
    // The exec results are not checked here; the row counts below are what show each insert took
    // effect.
    for (const char* sql : inserts)
        dm->conexao.exec(QString::fromUtf8(sql));
    for (const QString& tabela : kTabelas)
        ASSERT_EQ(ContarLinhasLocais(tabela), 1) << tabela.toStdString();
}

} // namespace

// The first fixture uses the local database only; the second adds a fresh server test database and
// points the device's central connection at it.
class EmpresaModelLocalTest : public LocalDbTest {};
class EmpresaModelTest : public DispositivoComServidorTest {};

TEST_F(EmpresaModelLocalTest, ClearingEmptiesEveryTableAndAnEmptyDatabaseIsFine)
{
    Notificacoes n;
    // Clearing an already empty database must succeed too.
    EXPECT_TRUE(TEmpresaModel::LimparDadosLocais(n.callback()));
    PreencherTodasAsTabelas();
    EXPECT_TRUE(TEmpresaModel::LimparDadosLocais(n.callback()));
    for (const QString& tabela : kTabelas)
        EXPECT_EQ(ContarLinhasLocais(tabela), 0) << tabela.toStdString();
    // A successful clear sends no notification at all, not even an informational one.
    EXPECT_TRUE(n.itens.isEmpty());
}

TEST_F(EmpresaModelLocalTest, ClearingStopsAtTheFirstTableThatRefusesInItsOrder)
{
    // Each table refusing in turn shows the order: those before it are empty, it and those after keep
    // their row. (Past empresas its cascade has already emptied produto_servico, so the refusing
    // tables are chosen where that does not blur the picture.)
    for (const QString& recusa : {QStringLiteral("clientes"), QStringLiteral("empresas"),
                                  QStringLiteral("ordem_servico"), QStringLiteral("config_local")}) {
        // SCOPED_TRACE tags each failure with the table that refused.
        SCOPED_TRACE(recusa.toStdString());
        PreencherTodasAsTabelas();
        // The trigger aborts any DELETE on the chosen table with a known message, which must
        // reappear in the notification.
        dm->conexao.exec(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON %1 "
                                        "BEGIN SELECT RAISE(ABORT, 'exclusão recusada'); END")
                             .arg(recusa));
        Notificacoes n;
        EXPECT_FALSE(TEmpresaModel::LimparDadosLocais(n.callback()));
        ASSERT_EQ(n.itens.size(), 1);
        EXPECT_EQ(n.itens[0].kind, mtError);
        // The single error names the table and appends the database's own message after a line
        // break.
        EXPECT_EQ(n.itens[0].msg,
                  QStringLiteral("Erro ao tentar limpar tabela: ") + recusa + QStringLiteral("\r\nexclusão recusada"));
        // For "ordem_servico" at position 11 the tables at positions 0 to 10 must be empty, while
        // it and config_local still hold their row.
        const qsizetype posicao = kTabelas.indexOf(recusa);
        for (qsizetype i = 0; i < kTabelas.size(); ++i)
            EXPECT_EQ(ContarLinhasLocais(kTabelas[i]), i < posicao ? 0 : 1) << kTabelas[i].toStdString();

        // The trigger is dropped and the database cleared, so the next iteration's fill starts
        // from empty tables and its count of one per table holds.
        dm->conexao.exec(QStringLiteral("DROP TRIGGER recusa"));
        ASSERT_TRUE(TEmpresaModel::LimparDadosLocais());
    }
}

TEST_F(EmpresaModelLocalTest, LocalCompanyIsReadWhenTheDeviceIsBound)
{
    // The outputs start with values so the test can see the failed read resets them to zero and
    // empty.
    int Empresa_id = 99;
    QString ANome = QStringLiteral("antes");
    QString ACNPJ = QStringLiteral("antes");
    // With no empresas row the read fails and clears all three outputs.
    EXPECT_FALSE(TEmpresaController::ObterEmpresaLocal(Empresa_id, ANome, ACNPJ));
    EXPECT_EQ(Empresa_id, 0);
    EXPECT_TRUE(ANome.isEmpty());
    EXPECT_TRUE(ACNPJ.isEmpty());

    // The row is written straight into the local table; the read must return its id, name and CNPJ
    // exactly as stored, letters included.
    dm->conexao.exec(QStringLiteral("INSERT INTO empresas (empresa_id, cnpj, nomefantasia) "
                                    "VALUES (7, '12ABC34501DE35', 'Polar Refrigeração')"));
    EXPECT_TRUE(TEmpresaModel::ObterEmpresaLocal(Empresa_id, ANome, ACNPJ));
    EXPECT_EQ(Empresa_id, 7);
    EXPECT_EQ(ANome, QStringLiteral("Polar Refrigeração"));
    EXPECT_EQ(ACNPJ, QStringLiteral("12ABC34501DE35"));
}

TEST_F(EmpresaModelTest, ServerLookupFindsTheCompanyByCnpjOrSaysWhyNot)
{
    // Company 7 exists on the server, and the device's central connection becomes a device account
    // of that company.
    InserirEmpresaServidor(admin(), 7, QStringLiteral("12ABC34501DE35"), QStringLiteral("Polar"));
    AparelhoDaEmpresa(*servidor, 7);
    struct Case {
        const char* name;
        QString cnpj;
        bool reachable;
        bool found;
        TMsgDlgType kind;
        QString message; // the whole text, or the prefix of an error
    };
    // The unreachable case is last because TornarServidorInalcancavel changes the central
    // connection's port and nothing restores it within the loop.
    const Case cases[] = {
        {"found", QStringLiteral("12ABC34501DE35"), true, true, mtInformation, QString()},
        {"unknown", QStringLiteral("11222333000181"), true, false, mtWarning,
         QStringLiteral("Empresa não localizada!")},
        {"formatted text is not the stored key", QStringLiteral("12.ABC.345/01DE-35"), true, false, mtWarning,
         QStringLiteral("Empresa não localizada!")},
        {"unreachable", QStringLiteral("12ABC34501DE35"), false, false, mtError, QStringLiteral("Erro: \r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.reachable)
            TornarServidorInalcancavel();
        // The dataset starts with an unrelated column and row, so the test can see a lookup
        // replaces both structure and rows.
        TMemTable EmpresaDS({QStringLiteral("antigo")}, {{1}});
        Notificacoes n;
        EXPECT_EQ(TEmpresaModel::ObterEmpresaServidor(c.cnpj, EmpresaDS, n.callback()), c.found);
        // A hit gives exactly one row with the company id under upper-case EMPRESA_ID and sends no
        // notification.
        if (c.found) {
            ASSERT_EQ(EmpresaDS.rowCount(), 1);
            EXPECT_EQ(EmpresaDS.asInteger(0, QStringLiteral("EMPRESA_ID")), 7);
            EXPECT_TRUE(n.itens.isEmpty());
            continue;
        }
        // Any miss leaves the dataset empty and without its old column, whether the company was
        // absent or the server unreachable.
        EXPECT_TRUE(EmpresaDS.isEmpty());
        EXPECT_FALSE(EmpresaDS.hasColumn(QStringLiteral("antigo")));
        ASSERT_EQ(n.itens.size(), 1);
        EXPECT_EQ(n.itens[0].kind, c.kind);
        EXPECT_TRUE(n.itens[0].msg.startsWith(c.message)) << n.itens[0].msg.toStdString();
        // An error carries the server's message after the "Erro: " prefix, so it must be longer; a
        // warning must equal its text exactly.
        if (c.kind == mtError)
            EXPECT_GT(n.itens[0].msg.size(), c.message.size()) << "the server's message follows";
        else
            EXPECT_EQ(n.itens[0].msg, c.message);
    }
}
