// Checklists and custom fields on the central server: a device reads its company's templates and
// never changes them, and the server gives an order's answers and field values their UUID, company
// and version, keeps one per order and item, and records their deletion, as it does for items.
#include "db/Exception.h"
#include "db/MySqlConnection.h"
#include "support/MySqlTestDatabase.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The two tables of an order's answers, which the server treats alike.
struct TabelaRespostas {
    const char* nome;
    const char* chave;      // the row's UUID
    const char* referencia; // the checklist item or the custom field answered
    const char* valor;
};
const TabelaRespostas kTabelas[] = {{"checklist_resposta", "resposta_uuid", "item_id", "resposta"},
                                    {"ordem_campos_valor", "valor_uuid", "campo_id", "valor"}};

// The statement for one of the tables: $t its name, $uuid its UUID column, $ref the item or field,
// $valor the answer.
QString Sql(const TabelaRespostas& t, const char* modelo)
{
    return QString::fromLatin1(modelo)
        .replace(QLatin1String("$uuid"), QLatin1String(t.chave))
        .replace(QLatin1String("$ref"), QLatin1String(t.referencia))
        .replace(QLatin1String("$valor"), QLatin1String(t.valor))
        .replace(QLatin1String("$t"), QLatin1String(t.nome));
}

// Companies 1 and 2, each with an order ({O1}, {O2}), a checklist template (id = the company) of two
// items and two custom fields (ids 11 and 12 for company 1, 21 and 22 for company 2), and the back
// office's answer to the first item and value of the first field, given with neither a UUID nor a
// company.
void DuasEmpresas(MySqlTestDatabase& db)
{
    for (int e : {1, 2}) {
        const QString n = QString::number(e);
        const QString primeiro = QString::number(10 * e + 1);
        const QString segundo = QString::number(10 * e + 2);
        for (const char* sql :
             {"INSERT INTO ordem_servico (empresa_id, id, ordem_uuid, descricao) VALUES (%1, 0, '{O%1}', 'Ordem %1')",
              "INSERT INTO checklist_modelo (id, empresa_id, nome) VALUES (%1, %1, 'Modelo %1')",
              "INSERT INTO checklist_itens (id, modelo_id, posicao, descricao, tipo) VALUES "
              "(%2, %1, 1, 'Porta veda %1', 'sim_nao'), (%3, %1, 2, 'Temperatura %1', 'numero')",
              "INSERT INTO campos_personalizados (id, empresa_id, nome, tipo, opcoes, posicao) VALUES "
              "(%2, %1, 'Gás %1', 'lista', 'R-22\\nR-32', 1), (%3, %1, 'Série %1', 'texto', NULL, 2)",
              "INSERT INTO checklist_resposta (ordem_uuid, item_id, resposta) VALUES ('{O%1}', %2, 'sim')",
              "INSERT INTO ordem_campos_valor (ordem_uuid, campo_id, valor) VALUES ('{O%1}', %2, 'R-32')"})
            db.ExecDirect(QString::fromUtf8(sql)
                              .replace(QLatin1String("%1"), n)
                              .replace(QLatin1String("%2"), primeiro)
                              .replace(QLatin1String("%3"), segundo));
    }
}

QString Texto(TMySqlConnection& conn, const QString& sql, const SqlParams& params = {})
{
    return conn.scalar(sql, params).toString();
}

} // namespace

TEST(ChecklistServidor, ADeviceReadsItsCompanysTemplatesAndCannotChangeThem)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    DuasEmpresas(db);
    TMySqlConnection conn;
    conn.setSettings(db.settings());

    EXPECT_EQ(Texto(conn, QStringLiteral("SELECT GROUP_CONCAT(nome) FROM checklist_modelo")), "Modelo 1");
    EXPECT_EQ(Texto(conn, QStringLiteral("SELECT GROUP_CONCAT(CONCAT(empresa_id, ':', descricao) ORDER BY posicao) "
                                         "FROM checklist_itens")),
              "1:Porta veda 1,1:Temperatura 1")
        << "an item inserted with no company takes its template's";
    EXPECT_EQ(Texto(conn, QStringLiteral("SELECT GROUP_CONCAT(nome ORDER BY posicao) FROM campos_personalizados")),
              "Gás 1,Série 1");
    EXPECT_EQ(Texto(conn, QStringLiteral("SELECT opcoes FROM campos_personalizados WHERE id = 11")), "R-22\nR-32");

    const auto modelos = [&db] {
        return Texto(db.admin(), QStringLiteral("SELECT CONCAT_WS('/', (SELECT GROUP_CONCAT(CONCAT_WS(':', id, nome, "
                                                "ativo)) FROM checklist_modelo), (SELECT GROUP_CONCAT(CONCAT_WS(':', "
                                                "id, descricao, ativo)) FROM checklist_itens), (SELECT GROUP_CONCAT("
                                                "CONCAT_WS(':', id, nome, obrigatorio)) FROM campos_personalizados))"));
    };
    const QString antes = modelos();
    for (const char* sql :
         {"INSERT INTO checklist_modelo (empresa_id, nome) VALUES (1, 'Novo')", "UPDATE checklist_modelo SET ativo = 0",
          "INSERT INTO checklist_itens (modelo_id, descricao) VALUES (1, 'Novo')",
          "UPDATE checklist_itens SET descricao = 'x'", "DELETE FROM checklist_itens",
          "INSERT INTO campos_personalizados (empresa_id, nome) VALUES (1, 'Novo')",
          "UPDATE campos_personalizados SET obrigatorio = 1"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(conn.exec(QString::fromLatin1(sql)), EDatabaseError);
    }
    EXPECT_EQ(modelos(), antes);
}

TEST(ChecklistServidor, AnotherCompanysAnswersAreOutOfReach)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    DuasEmpresas(db);
    TMySqlConnection conn;
    conn.setSettings(db.settings());
    const auto daEmpresa2 = [&db] {
        QString retrato;
        for (const TabelaRespostas& t : kTabelas)
            retrato +=
                Texto(db.admin(), Sql(t, "SELECT GROUP_CONCAT(CONCAT_WS('|', $uuid, ordem_uuid, $ref, $valor, versao)) "
                                         "FROM $t WHERE empresa_id = 2")) +
                Texto(db.admin(), Sql(t, "SELECT COUNT(*) FROM $t_historico WHERE empresa_id = 2"));
        return retrato + Texto(db.admin(), QStringLiteral("SELECT COUNT(*) FROM sinc_exclusoes WHERE empresa_id = 2"));
    };
    const QString antes = daEmpresa2();

    for (const TabelaRespostas& t : kTabelas) {
        SCOPED_TRACE(t.nome);
        EXPECT_EQ(Texto(conn, Sql(t, "SELECT GROUP_CONCAT(ordem_uuid) FROM $t")), "{O1}");
        EXPECT_EQ(conn.exec(Sql(t, "UPDATE $t SET $valor = 'x' WHERE ordem_uuid = '{O2}'")), 0);
        EXPECT_EQ(conn.exec(Sql(t, "DELETE FROM $t WHERE ordem_uuid = '{O2}'")), 0);
        for (const char* recusada :
             {// The other company's answer to that item exists: an upsert must not take it over.
              "INSERT INTO $t (ordem_uuid, $ref, $valor) VALUES ('{O2}', 21, 'x') ON DUPLICATE KEY UPDATE $valor = 'x'",
              "INSERT INTO $t (empresa_id, ordem_uuid, $ref, $valor) VALUES (2, '{O2}', 22, 'x')",
              "INSERT INTO $t_historico (empresa_id, $uuid, ordem_uuid, $ref, $valor) VALUES (2, '{H}', '{O2}', 21, "
              "'x')"}) {
            SCOPED_TRACE(recusada);
            EXPECT_THROW(conn.exec(Sql(t, recusada)), EDatabaseError);
        }
    }
    EXPECT_EQ(daEmpresa2(), antes);
}

TEST(ChecklistServidor, TheServerGivesAnAnswerItsUuidCompanyAndVersion)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    DuasEmpresas(db);
    TMySqlConnection conn;
    conn.setSettings(db.settings());
    const QRegularExpression comoNosAparelhos(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"));

    for (const TabelaRespostas& t : kTabelas) {
        SCOPED_TRACE(t.nome);
        // The back office's rows: a UUID written like the devices' own, and their order's company.
        for (int e : {1, 2}) {
            const TMemTable linha =
                db.admin().query(Sql(t, "SELECT $uuid AS uuid, empresa_id, versao FROM $t WHERE ordem_uuid = :o"),
                                 {{QStringLiteral("o"), QStringLiteral("{O%1}").arg(e)}});
            ASSERT_EQ(linha.rowCount(), 1);
            EXPECT_TRUE(comoNosAparelhos.match(linha.asString(0, QStringLiteral("uuid"))).hasMatch())
                << linha.asString(0, QStringLiteral("uuid")).toStdString();
            EXPECT_EQ(linha.value(0, QStringLiteral("empresa_id")).toInt(), e);
            EXPECT_EQ(linha.value(0, QStringLiteral("versao")).toInt(), 1);
        }
        EXPECT_NE(Texto(db.admin(), Sql(t, "SELECT MIN($uuid) FROM $t")),
                  Texto(db.admin(), Sql(t, "SELECT MAX($uuid) FROM $t")));

        // A device's row names no company; each change counts the version up.
        conn.exec(Sql(t, "INSERT INTO $t ($uuid, ordem_uuid, $ref, $valor) VALUES ('{D}', '{O1}', 12, '18.5')"));
        conn.exec(Sql(t, "UPDATE $t SET $valor = '19' WHERE $uuid = '{D}'"));
        conn.exec(Sql(t, "UPDATE $t SET $valor = NULL WHERE $uuid = '{D}'"));
        EXPECT_EQ(Texto(db.admin(), Sql(t, "SELECT CONCAT_WS('|', empresa_id, versao, COALESCE($valor, '-')) FROM $t "
                                           "WHERE $uuid = '{D}'")),
                  "1|3|-");

        // An answer stays the one of its company, order and item, whoever changes it.
        for (const char* sql :
             {"UPDATE $t SET $ref = 99 WHERE $uuid = '{D}'", "UPDATE $t SET ordem_uuid = '{O9}' WHERE $uuid = '{D}'"}) {
            SCOPED_TRACE(sql);
            try {
                conn.exec(Sql(t, sql));
                ADD_FAILURE() << "moved";
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("não muda de ordem nem de"))) << e.what();
            }
        }
        try {
            db.admin().exec(Sql(t, "UPDATE $t SET empresa_id = 2 WHERE $uuid = '{D}'"));
            ADD_FAILURE() << "moved to another company";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("não muda de empresa"))) << e.what();
        }
        EXPECT_EQ(Texto(db.admin(), Sql(t, "SELECT CONCAT_WS('|', empresa_id, ordem_uuid, $ref, versao) FROM $t "
                                           "WHERE $uuid = '{D}'")),
                  "1|{O1}|12|3");
    }
}

TEST(ChecklistServidor, AnOrderHasOneAnswerPerItem)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    DuasEmpresas(db);
    TMySqlConnection conn;
    conn.setSettings(db.settings());

    for (const TabelaRespostas& t : kTabelas) {
        SCOPED_TRACE(t.nome);
        const QString doEscritorio =
            Texto(conn, Sql(t, "SELECT $uuid FROM $t WHERE ordem_uuid = '{O1}' AND $ref = 11"));
        // A device that answered the same item under a UUID of its own.
        EXPECT_THROW(
            conn.exec(Sql(t, "INSERT INTO $t ($uuid, ordem_uuid, $ref, $valor) VALUES ('{D}', '{O1}', 11, 'nao')")),
            EDatabaseError);
        conn.exec(Sql(t, "INSERT INTO $t ($uuid, ordem_uuid, $ref, $valor) VALUES ('{D}', '{O1}', 11, 'nao') "
                         "ON DUPLICATE KEY UPDATE $valor = VALUES($valor)"));
        EXPECT_EQ(Texto(conn, Sql(t, "SELECT GROUP_CONCAT(CONCAT_WS('|', $uuid, $valor, versao)) FROM $t "
                                     "WHERE ordem_uuid = '{O1}' AND $ref = 11")),
                  doEscritorio + QStringLiteral("|nao|2"))
            << "the answer there was, changed";
        // The same item on another order is another answer.
        conn.exec(Sql(t, "INSERT INTO $t ($uuid, ordem_uuid, $ref, $valor) VALUES ('{D}', '{O1-B}', 11, 'nao')"));
        EXPECT_EQ(Texto(conn, Sql(t, "SELECT COUNT(*) FROM $t WHERE $ref = 11")), "2");
    }
}

TEST(ChecklistServidor, ADeletedAnswerGoesToTheHistoryAndTheDevicesAreTold)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    DuasEmpresas(db);
    TMySqlConnection conn;
    conn.setSettings(db.settings());

    for (const TabelaRespostas& t : kTabelas) {
        SCOPED_TRACE(t.nome);
        const QString uuid = Texto(conn, Sql(t, "SELECT $uuid FROM $t WHERE ordem_uuid = '{O1}'"));
        conn.exec(Sql(t, "UPDATE $t SET $valor = 'ultima' WHERE ordem_uuid = '{O1}'"));
        EXPECT_EQ(conn.exec(Sql(t, "DELETE FROM $t WHERE ordem_uuid = '{O1}'")), 1);

        EXPECT_EQ(
            Texto(db.admin(), Sql(t, "SELECT GROUP_CONCAT(CONCAT_WS('|', empresa_id, $uuid, ordem_uuid, $ref, $valor, "
                                     "versao, origem, motivo)) FROM $t_historico")),
            QStringLiteral("1|%1|{O1}|11|ultima|2|servidor|excluida").arg(uuid));
        EXPECT_EQ(Texto(conn,
                        QStringLiteral("SELECT CONCAT_WS('|', ordem_uuid, empresa_id) FROM sinc_exclusoes "
                                       "WHERE tabela = :t AND registro_uuid = :u"),
                        {{QStringLiteral("t"), QString::fromLatin1(t.nome)}, {QStringLiteral("u"), uuid}}),
                  "{O1}|1")
            << "read by the device from its own view";
    }

    // The template a device gave its order stays in the order's history when the back office deletes it.
    conn.exec(QStringLiteral("UPDATE ordem_servico SET checklist_modelo_id = 1 WHERE ordem_uuid = '{O1}'"));
    db.admin().exec(QStringLiteral("DELETE FROM ordem_servico WHERE ordem_uuid = '{O1}'"));
    EXPECT_EQ(Texto(db.admin(), QStringLiteral("SELECT checklist_modelo_id FROM ordem_servico_historico "
                                               "WHERE ordem_uuid = '{O1}' AND motivo = 'excluida'")),
              "1");
}
