// The count of changes waiting to be sent: exactly the rows the run's upload steps choose, for the
// logged-in technician of the company, found through indexes.
#include "controllers/AlteracoesPendentesController.h"
#include "models/AlteracoesPendentesModel.h"
#include "models/DispositivoModel.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

namespace {

// Company and technician every count is taken for. Rows written for kEmpresa + 1 or for another
// technician must not count.
constexpr int kEmpresa = 3;
const QString kTecnico = QStringLiteral("{TEC-PENDENTES}");

class AlteracoesPendentesTest : public LocalDbTest {
protected:
    // Thin wrappers, so each step reads as one call on the shared connection with the fixed
    // company and technician.
    static void Executar(const QString& sql, const SqlParams& params = {}) { dm->conexao.exec(sql, params); }
    static int Contar() { return TAlteracoesPendentesController::GetCount(kEmpresa, kTecnico); }
};

// Writes an open order. id 0 or a null QVariant gives an order without a number, and sync goes
// straight into Indic_Sync.
void Ordem(const char* uuid, const QVariant& id, int sync, const QString& tecnico = kTecnico, int empresa = kEmpresa)
{
    dm->conexao.exec(QStringLiteral("INSERT INTO ordem_servico (id, empresa_id, ordem_uuid, tecnico_uuid, status, "
                                    "Indic_Sync) VALUES (:id, :emp, :uuid, :tec, 'ABERTA', :sync)"),
                     {{QStringLiteral("id"), id},
                      {QStringLiteral("emp"), empresa},
                      {QStringLiteral("uuid"), QString::fromLatin1(uuid)},
                      {QStringLiteral("tec"), tecnico},
                      {QStringLiteral("sync"), sync}});
}

// "itens" writes an item row and any other table name writes an attachment row, both with item 1
// and the given sync flag. The attachment carries a two-byte blob.
void Filho(const char* tabela, const char* item, const char* ordem, int sync)
{
    const QString sql = QLatin1String(tabela) == QLatin1String("itens")
                            ? QStringLiteral("INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, "
                                             "tipo, descricao, Indic_Sync) VALUES (1, :item, :ordem, '{PS-1}', 'produto', "
                                             "'Filtro', :sync)")
                            : QStringLiteral("INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, "
                                             "arquivo_anexo, Indic_Sync) VALUES (1, :item, :ordem, 'foto', x'FFD8', :sync)");
    dm->conexao.exec(sql, {{QStringLiteral("item"), QString::fromLatin1(item)},
                           {QStringLiteral("ordem"), QString::fromLatin1(ordem)},
                           {QStringLiteral("sync"), sync}});
}

// updated_on equals created_on unless alterado, when it moves one day later; that is how a client
// changed after creation is written. The uuid is built from company and code, so each case's row
// is distinct.
void Cliente(int codigo, int sync, bool alterado, const QString& criadoPor, int empresa = kEmpresa)
{
    dm->conexao.exec(QStringLiteral("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao, created_on, "
                                    "updated_on, created_by, Indic_Sync) VALUES (:emp, :cod, :uuid, 'Cliente', "
                                    "'2024-05-02 08:15:00', :alterado, :por, :sync)"),
                     {{QStringLiteral("emp"), empresa},
                      {QStringLiteral("cod"), codigo},
                      {QStringLiteral("uuid"), QStringLiteral("{CLI-%1-%2}").arg(empresa).arg(codigo)},
                      {QStringLiteral("alterado"),
                       alterado ? QStringLiteral("2024-05-03 10:00:00") : QStringLiteral("2024-05-02 08:15:00")},
                      {QStringLiteral("por"), criadoPor},
                      {QStringLiteral("sync"), sync}});
}

} // namespace

TEST_F(AlteracoesPendentesTest, CountsWhatTheRunWouldSendAndNothingElse)
{
    // This device's key for the company, and a 32-character key that belongs to no device here.
    const QString aqui = TDispositivoModel::GetDispositivoKey(kEmpresa);
    const QString outro = QStringLiteral("ffffffffffffffffffffffffffffffff");
    struct Caso {
        const char* linha;
        std::function<void()> gravar;
        int soma; // what it adds to the count
    };
    // Rows are written in this order, and later ones hang from orders written earlier
    // ({O-ENVIADA}, {O-NOVA}, {O-OUTRO}, {O-ALTERADA}, {O-EMPRESA}), so the list cannot be
    // reordered freely. An order without a number counts even when flagged 1. A child counts only
    // when unsent and its order is the technician's in the company. A client counts when created
    // here with a code, or when changed, unless it is flagged.
    const Caso casos[] = {
        {"new order (number 0)", [] { Ordem("{O-NOVA}", 0, 0); }, 1},
        {"new order without a number, flagged in step", [] { Ordem("{O-SEM-ID}", QVariant(), 1); }, 1},
        {"order in step", [] { Ordem("{O-ENVIADA}", 42, 1); }, 0},
        {"order changed after it was sent", [] { Ordem("{O-ALTERADA}", 43, 0); }, 1},
        {"another technician's new order", [] { Ordem("{O-OUTRO}", 0, 0, QStringLiteral("{TEC-OUTRO}")); }, 0},
        {"the technician's order in another company", [] { Ordem("{O-EMPRESA}", 0, 0, kTecnico, kEmpresa + 1); }, 0},
        {"item not sent", [] { Filho("itens", "{I-1}", "{O-ENVIADA}", 0); }, 1},
        {"item sent", [] { Filho("itens", "{I-2}", "{O-ENVIADA}", 1); }, 0},
        {"item of a new order", [] { Filho("itens", "{I-3}", "{O-NOVA}", 0); }, 1},
        {"item of another technician's order", [] { Filho("itens", "{I-4}", "{O-OUTRO}", 0); }, 0},
        {"attachment not sent", [] { Filho("anexos", "{A-1}", "{O-ENVIADA}", 0); }, 1},
        {"attachment sent", [] { Filho("anexos", "{A-2}", "{O-ALTERADA}", 1); }, 0},
        {"attachment of another company's order", [] { Filho("anexos", "{A-3}", "{O-EMPRESA}", 0); }, 0},
        {"client created here", [&] { Cliente(5, 0, false, aqui); }, 1},
        {"client created here without a code", [&] { Cliente(0, 0, false, aqui); }, 0},
        {"unchanged client of another device", [&] { Cliente(6, 0, false, outro); }, 0},
        {"client changed here", [&] { Cliente(7, 0, true, outro); }, 1},
        {"client in step", [&] { Cliente(8, 1, true, aqui); }, 0},
        {"changed client of another company", [&] { Cliente(9, 0, true, aqui, kEmpresa + 1); }, 0},
    };
    EXPECT_EQ(Contar(), 0);
    int esperado = 0;
    // The count is checked after every single row, so SCOPED_TRACE names the first row counted
    // wrong.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        c.gravar();
        esperado += c.soma;
        EXPECT_EQ(Contar(), esperado);
    }

    // Marked sent, as the upload steps mark them, nothing is left.
    Executar(QStringLiteral("UPDATE ordem_servico SET id = 100 + rowid, Indic_Sync = 1"));
    Executar(QStringLiteral("UPDATE ordem_servico_itens SET Indic_Sync = 1"));
    Executar(QStringLiteral("UPDATE ordem_servico_anexos SET Indic_Sync = 1"));
    Executar(QStringLiteral("UPDATE clientes SET Indic_Sync = 1"));
    EXPECT_EQ(Contar(), 0);
}

// The count is taken on the UI thread whenever a screen shows: on a device with thousands of orders
// it must never read every row of a table.
TEST_F(AlteracoesPendentesTest, EveryTableIsReachedThroughAnIndex)
{
    // The plan's detail column holds SQLite's step wording: "SCAN t" for a full read and "SEARCH t
    // USING INDEX ..." for an indexed one.
    const TMemTable plano = TAlteracoesPendentesModel::PlanoDaContagem(kEmpresa, kTecnico);
    QStringList passos;
    for (int r = 0; r < plano.rowCount(); ++r)
        passos << plano.asString(r, QStringLiteral("detail"));
    const std::string texto = passos.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(passos.isEmpty());
    for (const QString& passo : passos)
        EXPECT_FALSE(passo.startsWith(QLatin1String("SCAN")) && passo != QLatin1String("SCAN CONSTANT ROW"))
            << "a whole table read:\n" << texto;
    // The child tables must go through their order indexes, and clientes through the automatic
    // index SQLite creates for a UNIQUE or PRIMARY KEY constraint.
    for (const char* indice : {"idx_itens_ordem", "idx_anexos_ordem", "sqlite_autoindex_clientes"})
        EXPECT_TRUE(passos.join(QLatin1Char(' ')).contains(QLatin1String(indice))) << indice << "\n" << texto;
    // The order table, aliased o, must be reached by an index search at least twice in the plan.
    EXPECT_GE(passos.filter(QStringLiteral("SEARCH o USING")).size(), 2) << texto;
}

TEST_F(AlteracoesPendentesTest, AFailingQueryGivesMinusOne)
{
    // Dropping a table the count reads makes its query fail, and -1 keeps that apart from a true
    // zero.
    Executar(QStringLiteral("DROP TABLE ordem_servico_anexos"));
    EXPECT_EQ(Contar(), -1);
}
