// The local schema: what the script builds, when it rebuilds, and what it leaves alone.
#include "db/AppPaths.h"
#include "db/Exception.h"
#include "db/SqliteConnection.h"
#include "db/cConfigDB.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QMap<QString, QStringList>& expectedColumns()
{
    static const QMap<QString, QStringList> cols = {
        {"campos_personalizados",
         {"id", "empresa_id", "nome", "tipo", "obrigatorio", "opcoes", "posicao", "ativo", "updated_on"}},
        {"checklist_itens",
         {"id", "modelo_id", "descricao", "obrigatorio", "created_on", "updated_on", "tipo", "opcoes", "posicao",
          "ativo"}},
        {"checklist_modelo", {"id", "empresa_id", "nome", "ativo", "created_on", "updated_on"}},
        {"checklist_resposta",
         {"id", "ordem_uuid", "item_id", "resposta", "created_on", "updated_on", "resposta_uuid", "Indic_Sync",
          "versao_servidor"}},
        {"clientes",
         {"empresa_id", "cliente_id",  "cliente_uuid", "Razao",      "Fantasia",       "Cpf_Cnpj",   "Rg_Ie",
          "Cidade",     "UF",          "Fone",         "Celular",    "Sit_Desativado", "Endereco",   "End_Numero",
          "Bairro",     "Complemento", "Email_1",      "created_on", "updated_on",     "created_by", "Indic_Sync"}},
        {"config_local",
         {"Empresa_id", "Cnpj", "LembSenha", "lastMod_Clientes", "lastMod_Agendas", "lastMod_ordem_servico",
          "lastMod_funcionario", "LastMod_ProdutoServico", "Email_Arm", "Token_Lembrete", "Selo_Lembrete",
          "LastMod_Checklists"}},
        {"empresas",
         {"empresa_id", "cnpj", "nomefantasia", "razaosocial", "endereco", "end_numero", "complemento", "bairro",
          "fone", "cidade", "uf", "cep", "ie", "ativo_qd", "ativo_zap", "created_on", "updated_on"}},
        {"funcionario", {"empresa_id",
                         "funcionario_id",
                         "funcionario_uuid",
                         "Nome",
                         "Apelido",
                         "Cidade",
                         "Uf",
                         "Cep",
                         "Fone",
                         "Celular",
                         "Tipo_Funcao",
                         "Cargo",
                         "Cpf",
                         "Sit_Desativado",
                         "Sit_Qorda",
                         "Qorda_Pass",
                         "Acessa_Tovra",
                         "email",
                         "created_on",
                         "updated_on",
                         "lastMod_ordem_servico",
                         "Senha_Hash"}},
        {"ordem_campos_valor",
         {"id", "ordem_uuid", "campo_id", "valor", "valor_uuid", "created_on", "updated_on", "Indic_Sync",
          "versao_servidor"}},
        {"ordem_servico",
         {"id", "empresa_id", "ordem_uuid", "cliente_uuid", "tecnico_uuid", "status", "descricao", "data_inicio",
          "data_concluida", "data_cancelada", "assinatura_Tec", "assinatura_Cli", "created_on", "created_by",
          "updated_on", "excluida_local", "Indic_Sync", "versao_servidor", "checklist_modelo_id"}},
        {"ordem_servico_anexos",
         {"item", "item_uuid", "ordem_uuid", "tipo", "descricao", "created_on", "updated_on", "Indic_Sync",
          "versao_servidor", "arquivo_anexo"}},
        {"ordem_servico_itens",
         {"item", "item_uuid", "ordem_uuid", "prodserver_uuid", "tipo", "descricao", "valor_unitario", "quantidade",
          "total", "created_on", "updated_on", "Indic_Sync", "versao_servidor"}},
        {"sinc_alteracoes", {"tabela", "registro_uuid", "campo", "valor_base"}},
        {"sinc_exclusoes", {"tabela", "registro_uuid", "ordem_uuid", "versao_servidor", "quando"}},
        {"sinc_pendencias", {"tabela", "registro_uuid", "direcao", "tecnico_uuid", "descricao", "motivo", "quando"}},
        {"ultima_sincronizacao", {"funcionario_uuid", "quando", "concluida", "ordens_enviadas", "ordens_recebidas"}},
        {"produto_servico",
         {"id", "empresa_id", "prodserver_uuid", "tipo", "descricao", "valor_unitario", "ativo", "updated_on",
          "created_on"}},
    };
    return cols;
}

QStringList columnsOf(TDbConnection& conn, const QString& table)
{
    QStringList names;
    const TMemTable t = conn.query("SELECT name FROM pragma_table_xinfo(:t)", {{"t", table}});
    for (int r = 0; r < t.rowCount(); ++r)
        names << t.asString(r, "name");
    return names;
}

// The schema's own indexes (idx_*): name -> "table: columns".
const QMap<QString, QString>& expectedIndexes()
{
    // The exact expected set. indexesOf keeps only names starting with idx, so SQLite's automatic
    // indexes for keys stay out of the comparison.
    static const QMap<QString, QString> idx = {
        {"idx_anexos_ordem", "ordem_servico_anexos: ordem_uuid"},
        {"idx_checklist_itens_modelo", "checklist_itens: modelo_id, posicao"},
        {"idx_empresa_id", "produto_servico: empresa_id"},
        {"idx_itens_ordem", "ordem_servico_itens: ordem_uuid"},
        {"idx_prodserver_uuid", "produto_servico: prodserver_uuid"},
        {"idx_tecnico_created",
         "ordem_servico: tecnico_uuid, created_on, empresa_id, excluida_local, cliente_uuid, status, descricao"},
        {"idx_tecnico_updated", "ordem_servico: tecnico_uuid, updated_on"},
    };
    return idx;
}

QMap<QString, QString> indexesOf(TDbConnection& conn)
{
    QMap<QString, QString> found;
    // Lists the indexes from sqlite_master, then reads each one's columns in key order (seqno).
    // This builds the same "table: a, b" string, e.g. "checklist_itens: modelo_id, posicao".
    const TMemTable idx =
        conn.query("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%'");
    for (int r = 0; r < idx.rowCount(); ++r) {
        QStringList columns;
        const TMemTable cols =
            conn.query("SELECT name FROM pragma_index_info(:i) ORDER BY seqno", {{"i", idx.asString(r, "name")}});
        for (int c = 0; c < cols.rowCount(); ++c)
            columns << cols.asString(c, "name");
        found[idx.asString(r, "name")] = idx.asString(r, "tbl_name") + ": " + columns.join(", ");
    }
    return found;
}

int rowsIn(TDbConnection& conn, const QString& table)
{
    // The table name goes into the text because SQL parameters bind values, not identifiers;
    // callers pass only fixed names.
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

} // namespace

// LocalDbTest supplies the home and dm members used below, with dm->conexao open on the database
// the first start created.
class SchemaTest : public LocalDbTest {};

TEST_F(SchemaTest, FirstStartCreatesFoldersAndEveryTableEmpty)
{
    // The first start must have made each folder and the database file under the temporary home.
    for (const QString& folder : {AppPaths::DatabaseFolder(), AppPaths::ImagesFolder(), AppPaths::ProductImagesFolder(),
                                  AppPaths::ClientImagesFolder()})
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.path() + "/db/tarvik.db"));

    TDbConnection& conn = dm->conexao;
    // Every expected table must exist with its exact columns and no rows.
    for (auto it = expectedColumns().begin(); it != expectedColumns().end(); ++it) {
        EXPECT_EQ(columnsOf(conn, it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(rowsIn(conn, it.key()), 0) << it.key().toStdString();
    }
    // Comparing whole maps fails on a missing, extra or changed idx index.
    EXPECT_EQ(indexesOf(conn), expectedIndexes());
}

// An order's items and attachments are found through an index: the foreign-key checks of every
// write of an order that names ordem_uuid, its deletion and the screens' lists by order would
// otherwise read the whole child table each time.
TEST_F(SchemaTest, AnOrdersItemsAndAttachmentsAreFoundThroughAnIndex)
{
    // EXPLAIN QUERY PLAN gives one row per step. A single row whose detail says USING INDEX means
    // the lookup by ordem_uuid searches an index instead of scanning the table.
    for (const char* table : {"ordem_servico_itens", "ordem_servico_anexos"}) {
        const TMemTable plan = dm->conexao.query(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT item FROM %1 WHERE ordem_uuid = :o").arg(table), {{"o", "{O1}"}});
        ASSERT_EQ(plan.rowCount(), 1) << table;
        EXPECT_TRUE(plan.asString(0, "detail").contains("USING INDEX")) << plan.asString(0, "detail").toStdString();
    }
}

TEST_F(SchemaTest, ConstraintsDefaultsAndGeneratedTotal)
{
    TDbConnection& conn = dm->conexao;
    // Given only the CNPJ, the first row gets Empresa_id 1.
    conn.exec("INSERT INTO config_local (Cnpj) VALUES ('11222333000181')");
    EXPECT_EQ(conn.scalar("SELECT Empresa_id FROM config_local").toInt(), 1);

    conn.exec("INSERT INTO ordem_servico (ordem_uuid, empresa_id) VALUES ('{O1}', 1)");
    // A new order starts with Indic_Sync 0.
    EXPECT_EQ(conn.scalar("SELECT Indic_Sync FROM ordem_servico").toInt(), 0);
    conn.exec("INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao, "
              "quantidade, valor_unitario) VALUES (1, '{I1}', '{O1}', '{P1}', 'produto', 'Cabo', 2.5, 10)");
    // total is generated: 2.5 * 10 = 25.
    EXPECT_DOUBLE_EQ(conn.scalar("SELECT total FROM ordem_servico_itens").toDouble(), 25.0);
    conn.exec("UPDATE ordem_servico_itens SET quantidade = 3");
    // Because total is STORED, it is recomputed on update: 3 * 10 = 30.
    EXPECT_DOUBLE_EQ(conn.scalar("SELECT total FROM ordem_servico_itens").toDouble(), 30.0);
    // The update alone leaves the item's Indic_Sync at 0.
    EXPECT_EQ(conn.scalar("SELECT Indic_Sync FROM ordem_servico_itens").toInt(), 0);

    struct Rejected {
        const char* what;
        const char* sql;
    };
    // Each statement breaks one rule: a tipo outside the allowed kinds for attachments, items or
    // catalogue entries; an item whose order does not exist; or a value written into the generated
    // total.
    const Rejected rejected[] = {
        {"attachment kind",
         "INSERT INTO ordem_servico_anexos (item_uuid, ordem_uuid, tipo) VALUES ('{A}', '{O1}', 'video')"},
        {"item kind", "INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao) "
                      "VALUES (2, '{I2}', '{O1}', '{P}', 'outro', 'x')"},
        {"catalogue kind", "INSERT INTO produto_servico (empresa_id, prodserver_uuid, tipo, descricao) "
                           "VALUES (1, '{P}', 'outro', 'x')"},
        {"item of a missing order", "INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, "
                                    "tipo, descricao) VALUES (3, '{I3}', '{NOPE}', '{P}', 'servico', 'x')"},
        {"item writing total", "INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, "
                               "descricao, total) VALUES (4, '{I4}', '{O1}', '{P}', 'servico', 'x', 9)"},
    };
    // Each must throw EDatabaseError; the message names the rule that let one through.
    for (const Rejected& r : rejected)
        EXPECT_THROW(conn.exec(QString::fromLatin1(r.sql)), EDatabaseError) << r.what;

    // Deleting an order takes its items and attachments with it.
    conn.exec("INSERT INTO ordem_servico_anexos (item_uuid, ordem_uuid, tipo) VALUES ('{A1}', '{O1}', 'foto')");
    // Deleting the order removes its item '{I1}' and its attachment '{A1}' along with it.
    conn.exec("DELETE FROM ordem_servico");
    EXPECT_EQ(rowsIn(conn, "ordem_servico_itens"), 0);
    EXPECT_EQ(rowsIn(conn, "ordem_servico_anexos"), 0);
}

TEST(SchemaScript, RunsWithoutCommentsOrTransactionBracket)
{
    // A line already in the list checks that MontarScriptBanco clears the list before filling it.
    QStringList script;
    script << "stale line";
    MontarScriptBanco(script);
    ASSERT_FALSE(script.isEmpty());
    EXPECT_EQ(script.first(), "PRAGMA foreign_keys = off;");
    EXPECT_EQ(script.last(), "PRAGMA foreign_keys = on;");
    for (const QString& line : script) {
        // No line may be a -- comment.
        EXPECT_FALSE(line.trimmed().startsWith("--")) << line.toStdString();
        EXPECT_FALSE(line.contains("TRANSACTION")) << line.toStdString();
    }
    // The generated total must appear in exactly this form, spacing included.
    EXPECT_TRUE(script.contains("    total [REAL ] GENERATED ALWAYS AS (quantidade * valor_unitario) STORED,"));
}

TEST(SchemaRoutines, RefuseEmptyArgumentsAndReportFailuresAsFalse)
{
    TempHome home;
    QDir().mkpath(home.path() + "/db");
    const QString path = home.path() + "/db/x.db";
    // An empty path, table name or SQL text each returns false.
    EXPECT_FALSE(CriarBancoSQLite(""));
    EXPECT_FALSE(TabelaExiste("", "t"));
    EXPECT_FALSE(TabelaExiste(path, ""));
    EXPECT_FALSE(ExecutarSQL("", "SELECT 1", true));
    EXPECT_FALSE(ExecutarSQL(path, "", true));
    // The database file does not exist yet, and read-write mode does not create it.
    EXPECT_FALSE(ExecutarSQL(path, "SELECT 1", true)) << "read-write mode requires the file";
    // CriarBancoSQLite creates the file when its folder exists.
    EXPECT_TRUE(CriarBancoSQLite(path));
    EXPECT_TRUE(QFileInfo::exists(path));
    // A syntax error is reported as false, not thrown.
    EXPECT_FALSE(ExecutarSQL(path, "CREATE TABLE broken (", true));
    EXPECT_TRUE(ExecutarSQL(path, "CREATE TABLE t (a)", true));
    EXPECT_TRUE(TabelaExiste(path, "t"));
    // A path whose folder is missing fails, and the folder is not created.
    EXPECT_FALSE(CriarBancoSQLite(home.path() + "/missing/folder/x.db"));
}

class SchemaUpgradeTest : public ::testing::Test {
protected:
    // Each test starts from an empty db folder in its own temporary home, so AtualizarBancoLocal
    // sees only the file the test writes.
    void SetUp() override { QDir().mkpath(home.path() + "/db"); }
    QString path() const { return home.path() + "/db/tarvik.db"; }
    TempHome home;
};

TEST_F(SchemaUpgradeTest, FileWithoutCatalogueTableIsRebuiltEmpty)
{
    {
        // An older file with no produto_servico table, holding one client and one order.
        TSqliteConnection old(path(), TSqliteConnection::OpenMode::CreateUTF8);
        old.exec("CREATE TABLE clientes (empresa_id INTEGER, cliente_id INTEGER, Razao TEXT)");
        old.exec("INSERT INTO clientes VALUES (1, 1, 'Antigo')");
        old.exec("CREATE TABLE ordem_servico (ordem_uuid TEXT PRIMARY KEY, status TEXT)");
        old.exec("INSERT INTO ordem_servico VALUES ('{O}', 'ABERTA')");
    }
    // Without produto_servico the file is rebuilt: every table ends in the current shape and
    // empty, so the old client and order are gone.
    TConfigDB::AtualizarBancoLocal();
    TSqliteConnection conn(path());
    for (auto it = expectedColumns().begin(); it != expectedColumns().end(); ++it) {
        EXPECT_EQ(columnsOf(conn, it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(rowsIn(conn, it.key()), 0) << it.key().toStdString();
    }
}

TEST_F(SchemaUpgradeTest, FileWithCatalogueTableIsLeftAloneButGainsTheItemSyncFlags)
{
    {
        // An older file that has produto_servico, plus item and attachment tables lacking the sync
        // columns.
        TSqliteConnection old(path(), TSqliteConnection::OpenMode::CreateUTF8);
        old.exec("CREATE TABLE produto_servico (id INTEGER PRIMARY KEY, descricao TEXT)");
        old.exec("INSERT INTO produto_servico VALUES (1, 'Mantido')");
        old.exec("CREATE TABLE ordem_servico_itens (item INTEGER, item_uuid TEXT PRIMARY KEY, descricao TEXT)");
        old.exec("INSERT INTO ordem_servico_itens VALUES (1, '{I}', 'Item antigo')");
        old.exec("CREATE TABLE ordem_servico_anexos (item INTEGER, item_uuid TEXT PRIMARY KEY, tipo TEXT)");
        old.exec("INSERT INTO ordem_servico_anexos VALUES (1, '{A}', 'foto')");
    }
    // Because the file has produto_servico, it is upgraded in place instead of rebuilt.
    TConfigDB::AtualizarBancoLocal();
    TSqliteConnection conn(path());
    // clientes was never in this file and is not created.
    EXPECT_FALSE(TabelaExiste(path(), "clientes")) << "a file with the catalogue table is not rebuilt";
    EXPECT_EQ(conn.scalar("SELECT descricao FROM produto_servico").toString(), "Mantido");
    // Indic_Sync and versao_servidor are appended after the existing columns, and no other current
    // column is added.
    EXPECT_EQ(columnsOf(conn, "ordem_servico_itens"),
              (QStringList{"item", "item_uuid", "descricao", "Indic_Sync", "versao_servidor"}));
    EXPECT_EQ(conn.scalar("SELECT descricao FROM ordem_servico_itens").toString(), "Item antigo");
    // The existing item gets Indic_Sync 0.
    EXPECT_EQ(conn.scalar("SELECT Indic_Sync FROM ordem_servico_itens").toInt(), 0);
    // A change waiting to be sent from before versions counts as the device's own, field by field.
    EXPECT_EQ(conn.scalar("SELECT versao_servidor FROM ordem_servico_itens").toInt(), -1);
    EXPECT_EQ(columnsOf(conn, "ordem_servico_anexos"),
              (QStringList{"item", "item_uuid", "tipo", "Indic_Sync", "versao_servidor"}));
    EXPECT_TRUE(TabelaExiste(path(), "sinc_pendencias")) << "the table of set-aside records joins an older file";
    EXPECT_TRUE(TabelaExiste(path(), "ultima_sincronizacao")) << "so does the table of the last runs";

    // Running again changes nothing more.
    TConfigDB::AtualizarBancoLocal();
    // A second upgrade finds the columns present and adds no duplicate, so the count stays 5.
    EXPECT_EQ(columnsOf(conn, "ordem_servico_itens").size(), 5);
}

TEST_F(SchemaUpgradeTest, FileMadeBeforeAnIndexJoinedTheSchemaGainsIt)
{
    {
        // Tables that have the indexed columns but no idx indexes.
        TSqliteConnection old(path(), TSqliteConnection::OpenMode::CreateUTF8);
        old.exec("CREATE TABLE produto_servico (id INTEGER PRIMARY KEY, empresa_id INTEGER, prodserver_uuid TEXT)");
        old.exec("CREATE TABLE ordem_servico (ordem_uuid TEXT PRIMARY KEY, tecnico_uuid TEXT, created_on, "
                 "empresa_id, excluida_local, cliente_uuid, status, descricao, updated_on)");
        old.exec("CREATE TABLE ordem_servico_itens (item INTEGER, item_uuid TEXT PRIMARY KEY, ordem_uuid TEXT)");
        old.exec("INSERT INTO ordem_servico_itens VALUES (1, '{I}', '{O}')");
        old.exec("CREATE TABLE ordem_servico_anexos (item INTEGER, item_uuid TEXT PRIMARY KEY, ordem_uuid TEXT)");
        old.exec("CREATE TABLE checklist_modelo (id INTEGER PRIMARY KEY, nome TEXT)");
        old.exec("CREATE TABLE checklist_itens (id INTEGER PRIMARY KEY, modelo_id INTEGER, descricao TEXT)");
    }
    TConfigDB::AtualizarBancoLocal();
    TSqliteConnection conn(path());
    // Every schema index is created on the older tables, and the item row survives.
    EXPECT_EQ(indexesOf(conn), expectedIndexes());
    EXPECT_EQ(conn.scalar("SELECT ordem_uuid FROM ordem_servico_itens").toString(), "{O}");
}

TEST_F(SchemaUpgradeTest, AttachmentsOfAnOlderFileKeepTheirRowsWithTheFileMovedLast)
{
    // The explicit length 8 keeps the bytes after the embedded zero byte, so the copy is checked
    // on binary data rather than on a C string.
    const QByteArray foto("\x89PNG\0\r\n\xff", 8);
    {
        TSqliteConnection old(path(), TSqliteConnection::OpenMode::CreateUTF8);
        old.exec("CREATE TABLE produto_servico (id INTEGER PRIMARY KEY)");
        old.exec("CREATE TABLE ordem_servico (ordem_uuid TEXT PRIMARY KEY)");
        old.exec("INSERT INTO ordem_servico VALUES ('{O}')");
        // In this older layout arquivo_anexo comes fifth and versao_servidor is absent.
        old.exec("CREATE TABLE ordem_servico_anexos (item INTEGER, item_uuid VARCHAR (80) PRIMARY KEY, ordem_uuid "
                 "VARCHAR (80) NOT NULL, tipo VARCHAR (20), arquivo_anexo BLOB, descricao TEXT, created_on DATETIME, "
                 "updated_on DATETIME, Indic_Sync INTEGER (1) DEFAULT (0))");
        old.exec(
            "INSERT INTO ordem_servico_anexos VALUES (1, '{A}', '{O}', 'foto', :b, 'Fachada', '2024-01-02 03:04:05', "
            "'2024-01-03 03:04:05', 1)",
            {{"b", foto}});
    }
    // The upgrade brings ordem_servico_anexos to the current column order, with arquivo_anexo
    // last.
    TConfigDB::AtualizarBancoLocal();
    TSqliteConnection conn(path());
    EXPECT_EQ(columnsOf(conn, "ordem_servico_anexos"), expectedColumns().value("ordem_servico_anexos"));
    const TMemTable t = conn.query("SELECT * FROM ordem_servico_anexos");
    ASSERT_EQ(t.rowCount(), 1);
    // Every value of the one row survives: the blob byte for byte, the description, the timestamp
    // and the sync flag.
    EXPECT_EQ(t.asBytes(0, "arquivo_anexo"), foto);
    EXPECT_EQ(t.asString(0, "descricao"), "Fachada");
    EXPECT_EQ(t.asString(0, "updated_on"), "2024-01-03 03:04:05");
    EXPECT_EQ(t.asInteger(0, "Indic_Sync"), 1);
    // The attachment index exists on the upgraded table.
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_anexos_ordem'").toInt(), 1);
    // No table ordem_servico_anexos_antiga remains after the upgrade.
    EXPECT_FALSE(TabelaExiste(path(), "ordem_servico_anexos_antiga"));
}

TEST_F(SchemaUpgradeTest, ChecklistTablesOfAnOlderFileGainTheirSyncColumnsAndTheirOwnMark)
{
    {
        TSqliteConnection old(path(), TSqliteConnection::OpenMode::CreateUTF8);
        old.exec("CREATE TABLE produto_servico (id INTEGER PRIMARY KEY)");
        // An older config_local that has the catalogue's mark but no LastMod_Checklists.
        old.exec("CREATE TABLE config_local (Empresa_id INTEGER PRIMARY KEY, Cnpj TEXT, "
                 "LastMod_ProdutoServico DATETIME)");
        old.exec("INSERT INTO config_local VALUES (1, '11222333000181', '2026-01-01 00:00:00')");
        old.exec("CREATE TABLE ordem_servico (ordem_uuid TEXT PRIMARY KEY, status TEXT)");
        old.exec("CREATE TABLE checklist_modelo (id INTEGER PRIMARY KEY, empresa_id INTEGER, nome TEXT, ativo "
                 "INTEGER DEFAULT 1, created_on DATETIME, updated_on DATETIME)");
        old.exec("INSERT INTO checklist_modelo (id, empresa_id, nome) VALUES (1, 1, 'Padrão')");
        old.exec("CREATE TABLE checklist_itens (id INTEGER PRIMARY KEY, modelo_id INTEGER, descricao TEXT, "
                 "obrigatorio INTEGER DEFAULT 0, created_on DATETIME, updated_on DATETIME)");
        old.exec("INSERT INTO checklist_itens (id, modelo_id, descricao) VALUES (7, 1, 'Limpar filtro')");
        old.exec("CREATE TABLE checklist_resposta (id INTEGER PRIMARY KEY, ordem_uuid VARCHAR (80) NOT NULL, "
                 "item_id INTEGER NOT NULL, resposta TEXT, created_on DATETIME, updated_on DATETIME)");
        old.exec("CREATE TABLE ordem_campos_valor (id INTEGER PRIMARY KEY, ordem_uuid VARCHAR (80), campo_id "
                 "INTEGER, valor TEXT)");
    }
    TConfigDB::AtualizarBancoLocal();
    TSqliteConnection conn(path());
    // The checklist item, answer and field-value tables end with exactly the current columns.
    for (const char* tabela : {"checklist_itens", "checklist_resposta", "ordem_campos_valor"})
        EXPECT_EQ(columnsOf(conn, tabela), expectedColumns().value(tabela)) << tabela;
    // ordem_servico gains checklist_modelo_id.
    EXPECT_TRUE(columnsOf(conn, "ordem_servico").contains("checklist_modelo_id"));
    // The checklist item's text survives the upgrade.
    EXPECT_EQ(conn.scalar("SELECT descricao FROM checklist_itens WHERE id = 7").toString(), "Limpar filtro");
    // Templates the server held before this version came are fetched although the catalogue's mark
    // is past them.
    EXPECT_EQ(conn.scalar("SELECT LastMod_Checklists FROM config_local").toString(), "1899-12-30 00:00:00");
    // No table checklist_resposta_antiga remains after the upgrade.
    EXPECT_FALSE(TabelaExiste(path(), "checklist_resposta_antiga"));
}

TEST_F(SchemaUpgradeTest, ResetDeletesTheFileWithItsJournalAndRecreatesItEmpty)
{
    // Builds the current file first.
    TConfigDB::AtualizarBancoLocal();
    {
        TSqliteConnection conn(path());
        conn.exec("INSERT INTO config_local (Cnpj) VALUES ('11222333000181')");
        // The write leaves a -wal journal beside the file, so the database runs in write-ahead
        // mode.
        ASSERT_TRUE(QFileInfo::exists(path() + "-wal"));
    }
    // A journal left behind by a crash must not be replayed into the new file.
    QFile stale(path() + "-wal");
    // Junk written into the journal plays the part of a journal left by a crash.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale journal");
    stale.close();

    // The reset reports success.
    EXPECT_TRUE(TConfigDB::DeletarRecriarBanco());
    TSqliteConnection conn(path());
    // The recreated file has no rows, so the stale journal was not replayed, and it has the
    // current columns.
    EXPECT_EQ(rowsIn(conn, "config_local"), 0);
    EXPECT_EQ(columnsOf(conn, "ordem_servico"), expectedColumns().value("ordem_servico"));
}

TEST_F(SchemaUpgradeTest, CorruptFileIsReportedAndKept)
{
    // 4096 bytes of 'z' do not begin with the SQLite header, so the file cannot be opened as a
    // database.
    QFile junk(path());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'z'));
    junk.close();
    // The upgrade throws EDatabaseError instead of rebuilding.
    EXPECT_THROW(TConfigDB::AtualizarBancoLocal(), EDatabaseError);
    // The file keeps its size, so it was neither deleted nor recreated.
    EXPECT_EQ(QFileInfo(path()).size(), 4096);
}
