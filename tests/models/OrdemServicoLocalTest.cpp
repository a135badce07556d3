// The order's local store against the real SQLite file.
#include "models/OrdemServicoModel.h"
#include "models/OrdemServicoTestHelpers.h"
#include "support/TempHome.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Matches the empresa_id 7 of the client the list fixture inserts.
const int kEmpresa = 7;
const QString kTecnico = QStringLiteral("{TECNICO-A}");
// Stored as created_by on every order made by Criar.
const QString kDispKey = QStringLiteral("0123456789abcdef0123456789abcdef");

// The order model's tests against the local database. Criar makes an order for kEmpresa, kTecnico
// and kDispKey and returns its uuid.
class OrdemServicoLocal : public LocalDbTest {
protected:
    QString Criar(const QString& descricao) { return CriarOrdemLocal(kEmpresa, kTecnico, descricao, kDispKey); }

    // Raw SQL, used to set states the model cannot produce, such as an id, old dates or a sync
    // mark.
    void Executar(const QString& sql, const SqlParams& params = {}) { dm->conexao.exec(sql, params); }
};

TEST_F(OrdemServicoLocal, BlankUuidCreatesAnOpenUnsentOrderWithAFreshBracedUuid)
{
    // A null uuid and a whitespace-only uuid both count as blank.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(blank.size());
        TOrdemServico o;
        o.os_uuid = blank;
        o.EmpresaID = kEmpresa;
        o.Tecnico_Uuid = kTecnico;
        o.Cliente_Uuid = QStringLiteral("{CLI-1}");
        // The description differs per pass and is what finds the new row.
        o.Descricao = QStringLiteral("Nova ordem %1").arg(blank.size());
        o.Status = QStringLiteral("ABERTA");
        o.Created_by = kDispKey;
        ASSERT_TRUE(TOrdemServicoModel::SalvarOuAtualizar(o));

        const TMemTable t = dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico WHERE descricao = :d"),
                                              {{QStringLiteral("d"), o.Descricao}});
        ASSERT_EQ(t.rowCount(), 1);
        const QString uuid = t.asString(0, "ordem_uuid");
        // A brace-wrapped uppercase hex uuid in 8-4-4-4-12 groups.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"))
                .match(uuid)
                .hasMatch())
            << uuid.toStdString();
        // The id is stored as 0, not as NULL.
        EXPECT_EQ(t.asInteger(0, "id"), 0);
        EXPECT_FALSE(t.isNull(0, "id"));
        EXPECT_EQ(t.asInteger(0, "Indic_Sync"), 0);
        EXPECT_EQ(t.asInteger(0, "excluida_local"), 0);
        EXPECT_EQ(t.asString(0, "status"), "ABERTA");
        EXPECT_EQ(t.asString(0, "created_by"), kDispKey);
        EXPECT_EQ(t.asInteger(0, "empresa_id"), kEmpresa);
        EXPECT_EQ(t.asString(0, "tecnico_uuid"), kTecnico);
        EXPECT_EQ(t.asString(0, "cliente_uuid"), "{CLI-1}");
        // At creation created_on and updated_on hold the same value.
        EXPECT_EQ(t.asString(0, "created_on"), t.asString(0, "updated_on"));
        // Status dates and signatures start as NULL.
        for (const char* empty :
             {"data_inicio", "data_concluida", "data_cancelada", "assinatura_Tec", "assinatura_Cli"})
            EXPECT_TRUE(t.isNull(0, empty)) << empty;
    }
    // Two rows: each blank uuid created a new order instead of reusing one.
    EXPECT_EQ(TOrdemServicoModel::GetCount(), 2);
}

TEST_F(OrdemServicoLocal, SavingAKnownUuidChangesOnlyDescriptionClientAndStatusAndMarksItChanged)
{
    const QString uuid = Criar(QStringLiteral("Original"));
    // Fixed values make it visible which columns the save touches: an id, the sync mark set to 1,
    // a start date and old timestamps.
    Executar(QStringLiteral("UPDATE ordem_servico SET id = 12, Indic_Sync = 1, data_inicio = '2026-01-02 03:04:05', "
                            "created_on = '2026-01-01 00:00:00', updated_on = '2026-01-01 00:00:00'"));

    TOrdemServico o;
    ASSERT_TRUE(TOrdemServicoModel::GetOrdemFromUUID(uuid, o));
    o.Descricao = QStringLiteral("Alterada");
    o.Cliente_Uuid = QStringLiteral("{CLI-2}");
    o.Status = QStringLiteral("EM_ANDAMENTO");
    o.EmpresaID = 99; // not the store's to change
    // Like EmpresaID, the technician and created_by are ignored on update.
    o.Tecnico_Uuid = QStringLiteral("{OUTRO}");
    o.Created_by = QStringLiteral("outro");
    ASSERT_TRUE(TOrdemServicoModel::SalvarOuAtualizar(o));

    TOrdemServico lida;
    // The uuid is trimmed before lookup.
    ASSERT_TRUE(TOrdemServicoModel::GetOrdemFromUUID(QStringLiteral("  ") + uuid + QStringLiteral(" "), lida));
    EXPECT_EQ(lida.os_uuid, uuid);
    EXPECT_EQ(lida.Descricao, "Alterada");
    EXPECT_EQ(lida.Cliente_Uuid, "{CLI-2}");
    EXPECT_EQ(lida.Status, "EM_ANDAMENTO");
    // The id set directly in the table, 12, is kept.
    EXPECT_EQ(lida.ID, 12);
    EXPECT_EQ(lida.EmpresaID, kEmpresa);
    EXPECT_EQ(lida.Tecnico_Uuid, kTecnico);
    EXPECT_EQ(lida.Created_by, kDispKey);
    // created_on is read back as UTC and left unchanged by the save.
    EXPECT_EQ(lida.created_on, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC));
    // updated_on moves forward on save.
    EXPECT_GT(lida.updated_on, lida.created_on);

    const TMemTable t = LinhaLocal(uuid);
    // The save marks the order changed (Indic_Sync 0) even though it had been synced.
    EXPECT_EQ(t.asInteger(0, "Indic_Sync"), 0);
    // Dates the save does not own are kept.
    EXPECT_EQ(t.asString(0, "data_inicio"), "2026-01-02 03:04:05");
    EXPECT_EQ(TOrdemServicoModel::GetCount(), 1);
}

TEST_F(OrdemServicoLocal, SavingAnOrderThatIsNoLongerStoredFailsAndAddsNothing)
{
    const QString uuid = Criar(QStringLiteral("Vai sumir"));
    TOrdemServico o;
    ASSERT_TRUE(TOrdemServicoModel::GetOrdemFromUUID(uuid, o));
    Executar(QStringLiteral("DELETE FROM ordem_servico"));
    o.Descricao = QStringLiteral("Alterada depois");
    // Saving with a uuid that no longer exists returns false and does not insert the order again.
    EXPECT_FALSE(TOrdemServicoModel::SalvarOuAtualizar(o));
    EXPECT_EQ(TOrdemServicoModel::GetCount(), 0);
}

TEST_F(OrdemServicoLocal, ReadingAnUnknownOrderClearsTheRecord)
{
    TOrdemServico o;
    // Filled with leftovers to show that a failed read resets the record.
    o.ID = 5;
    o.Descricao = QStringLiteral("sobra");
    o.os_uuid = QStringLiteral("{X}");
    EXPECT_FALSE(TOrdemServicoModel::GetOrdemFromUUID(QStringLiteral("{NAO-EXISTE}"), o));
    EXPECT_EQ(o.ID, 0);
    EXPECT_TRUE(o.Descricao.isEmpty());
    EXPECT_TRUE(o.os_uuid.isEmpty());
}

TEST_F(OrdemServicoLocal, StatusChangeStoresTheTextAndStampsOnlyThatStatusDate)
{
    struct Caso {
        QString status;
        const char* carimbada; // nullptr: no date
    };
    // The date is chosen ignoring case and surrounding spaces, while the status text is stored
    // exactly as passed, " Cancelada " included. Unknown or empty statuses stamp no date.
    const Caso casos[] = {
        {QStringLiteral("EM_ANDAMENTO"), "data_inicio"},
        {QStringLiteral("em_andamento"), "data_inicio"},
        {QStringLiteral("CONCLUIDA"), "data_concluida"},
        {QStringLiteral(" Cancelada "), "data_cancelada"},
        {QStringLiteral("ABERTA"), nullptr},
        {QString(), nullptr},
        {QStringLiteral("PAUSADA"), nullptr},
    };
    // An old time, so a later updated_on proves the row was touched.
    const QString antiga = QStringLiteral("2000-01-01 00:00:00");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.status.toStdString());
        const QString uuid = Criar(QStringLiteral("Status ") + c.status);
        // Each order starts synced, with the old updated_on and no status dates.
        Executar(QStringLiteral("UPDATE ordem_servico SET Indic_Sync = 1, updated_on = :a, data_inicio = NULL, "
                                "data_concluida = NULL, data_cancelada = NULL WHERE ordem_uuid = :u"),
                 {{QStringLiteral("a"), antiga}, {QStringLiteral("u"), uuid}});
        Notas notas;
        ASSERT_TRUE(TOrdemServicoModel::AtualizarStatus(uuid, c.status, notas.callback()));
        // A successful change emits no notice.
        EXPECT_TRUE(notas.todas.isEmpty());

        const TMemTable t = LinhaLocal(uuid);
        EXPECT_EQ(t.asString(0, "status"), c.status);
        EXPECT_EQ(t.asInteger(0, "Indic_Sync"), 0);
        EXPECT_GT(t.asString(0, "updated_on"), antiga);
        for (const char* coluna : {"data_inicio", "data_concluida", "data_cancelada"}) {
            // Only the column named by the case should be filled.
            const bool deveTer = c.carimbada && QLatin1String(coluna) == QLatin1String(c.carimbada);
            EXPECT_EQ(!t.isNull(0, coluna), deveTer) << coluna;
            if (deveTer) {
                // The stamped date and updated_on hold the same moment.
                EXPECT_EQ(t.asString(0, coluna), t.asString(0, "updated_on"));
            }
        }
    }
}

TEST_F(OrdemServicoLocal, EnteringAStatusAgainStampsItsDateAgainAndKeepsTheOthers)
{
    const QString uuid = Criar(QStringLiteral("Duas vezes"));
    // Pre-existing dates for two different statuses.
    Executar(QStringLiteral("UPDATE ordem_servico SET data_inicio = '2001-01-01 00:00:00', data_cancelada = "
                            "'2002-02-02 00:00:00'"));
    ASSERT_TRUE(TOrdemServicoModel::AtualizarStatus(uuid, QStringLiteral("EM_ANDAMENTO")));
    const TMemTable t = LinhaLocal(uuid);
    // Entering EM_ANDAMENTO again overwrites data_inicio with a newer time.
    EXPECT_GT(t.asString(0, "data_inicio"), "2001-01-01 00:00:00");
    // The cancel date of another status is left alone.
    EXPECT_EQ(t.asString(0, "data_cancelada"), "2002-02-02 00:00:00");
}

TEST_F(OrdemServicoLocal, StatusChangeOrCancelOfAnUnknownOrderChangesNothing)
{
    const QString uuid = Criar(QStringLiteral("Existe"));
    Notas notas;
    // Both calls return false for an unknown uuid, without notices, and the existing order keeps
    // its status.
    EXPECT_FALSE(TOrdemServicoModel::AtualizarStatus(QStringLiteral("{NAO-EXISTE}"), QStringLiteral("CONCLUIDA"),
                                                     notas.callback()));
    EXPECT_FALSE(TOrdemServicoModel::CancelarOrdem(QStringLiteral("{NAO-EXISTE}"), notas.callback()));
    EXPECT_TRUE(notas.todas.isEmpty());
    EXPECT_EQ(LinhaLocal(uuid).asString(0, "status"), "ABERTA");
}

TEST_F(OrdemServicoLocal, CancelStampsTheCancelDateAndMarksTheOrderChanged)
{
    const QString uuid = Criar(QStringLiteral("Cancelar"));
    // Marked synced first, so the 0 below shows that cancelling marked it changed.
    ASSERT_TRUE(TOrdemServicoModel::AlterarStatusSinc(1, uuid));
    Notas notas;
    ASSERT_TRUE(TOrdemServicoModel::CancelarOrdem(uuid, notas.callback()));
    EXPECT_TRUE(notas.todas.isEmpty());
    const TMemTable t = LinhaLocal(uuid);
    EXPECT_EQ(t.asString(0, "status"), "CANCELADA");
    EXPECT_FALSE(t.isNull(0, "data_cancelada"));
    EXPECT_TRUE(t.isNull(0, "data_inicio"));
    EXPECT_EQ(t.asInteger(0, "Indic_Sync"), 0);
}

TEST_F(OrdemServicoLocal, SyncFlagIsOneOnlyForOneAndLeavesUpdatedOnAlone)
{
    const QString uuid = Criar(QStringLiteral("Flag"));
    Executar(QStringLiteral("UPDATE ordem_servico SET updated_on = '2003-03-03 03:03:03'"));
    // Pairs of value passed and value stored: only 1 stores 1, and 0, 7 and -1 all store 0.
    const std::pair<int, int> casos[] = {{1, 1}, {0, 0}, {1, 1}, {7, 0}, {-1, 0}};
    for (const auto& [valor, esperado] : casos) {
        ASSERT_TRUE(TOrdemServicoModel::AlterarStatusSinc(valor, uuid));
        const TMemTable t = LinhaLocal(uuid);
        EXPECT_EQ(t.asInteger(0, "Indic_Sync"), esperado) << valor;
        // Changing the sync mark never touches updated_on.
        EXPECT_EQ(t.asString(0, "updated_on"), "2003-03-03 03:03:03");
    }
    // An unknown uuid still returns true.
    EXPECT_TRUE(TOrdemServicoModel::AlterarStatusSinc(1, QStringLiteral("{NAO-EXISTE}")));
}

TEST_F(OrdemServicoLocal, SignaturesRoundTripByteExactAndMarkTheOrderChanged)
{
    using Salvar = bool (*)(const QString&, const QByteArray&);
    using Carregar = bool (*)(const QString&, QByteArray&);
    struct Caso {
        const char* coluna;
        Salvar salvar;
        Carregar carregar;
        // The other signature's loader, used to check that saving one signature leaves the other
        // empty.
        Carregar outra;
    };
    const Caso casos[] = {
        {"assinatura_Tec", &TOrdemServicoModel::SalvarAssinaturaTecnico, &TOrdemServicoModel::CarregarAssinaturaTecnico,
         &TOrdemServicoModel::CarregarAssinaturaCliente},
        {"assinatura_Cli", &TOrdemServicoModel::SalvarAssinaturaCliente, &TOrdemServicoModel::CarregarAssinaturaCliente,
         &TOrdemServicoModel::CarregarAssinaturaTecnico},
    };
    quint32 seed = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        const QString uuid = Criar(QString::fromLatin1(c.coluna));
        Executar(QStringLiteral("UPDATE ordem_servico SET Indic_Sync = 1, updated_on = '2000-01-01 00:00:00'"));

        // Pre-filled so the test sees a failed load clear the buffer.
        QByteArray lida = QByteArrayLiteral("sobra");
        EXPECT_FALSE(c.carregar(uuid, lida));
        EXPECT_TRUE(lida.isEmpty());

        // A different image for each case.
        const QByteArray png = AssinaturaPng(seed++);
        ASSERT_TRUE(c.salvar(uuid, png));
        // The uuid is trimmed on load as well.
        ASSERT_TRUE(c.carregar(QStringLiteral(" ") + uuid, lida));
        EXPECT_TRUE(lida == png) << "signature bytes changed";
        EXPECT_FALSE(c.outra(uuid, lida));
        EXPECT_TRUE(lida.isEmpty());

        const TMemTable t = LinhaLocal(uuid);
        EXPECT_EQ(t.asInteger(0, "Indic_Sync"), 0);
        EXPECT_GT(t.asString(0, "updated_on"), "2000-01-01 00:00:00");

        // Saving to an unknown order returns true, while loading from it returns false and clears
        // the buffer.
        EXPECT_TRUE(c.salvar(QStringLiteral("{NAO-EXISTE}"), png));
        EXPECT_FALSE(c.carregar(QStringLiteral("{NAO-EXISTE}"), lida));
        EXPECT_TRUE(lida.isEmpty());
    }
}

// Every operation meets a database failure with its own answer and nothing escapes.
TEST_F(OrdemServicoLocal, DatabaseFailuresAreAnsweredNotThrown)
{
    const QString uuid = Criar(QStringLiteral("Bloqueada"));
    // A technician signature is saved before the trigger exists, so the reads further down have
    // one to find.
    ASSERT_TRUE(TOrdemServicoModel::SalvarAssinaturaTecnico(uuid, AssinaturaPng(3)));
    // Every UPDATE on the table now aborts with the message "escrita bloqueada", which the model
    // passes on in its error notices.
    Executar(QStringLiteral("CREATE TRIGGER bloqueia BEFORE UPDATE ON ordem_servico BEGIN SELECT RAISE(ABORT, "
                            "'escrita bloqueada'); END"));

    Notas notas;
    EXPECT_FALSE(TOrdemServicoModel::AtualizarStatus(uuid, QStringLiteral("CONCLUIDA"), notas.callback()));
    // The notice is a fixed prefix followed by the database message.
    EXPECT_EQ(notas.erros(), QStringList{"Erro ao atualizar status: escrita bloqueada"});

    notas.todas.clear();
    EXPECT_FALSE(TOrdemServicoModel::CancelarOrdem(uuid, notas.callback()));
    // Cancelling reports its failure with the sync-status text and the uuid.
    EXPECT_EQ(notas.erros(),
              QStringList{"Erro ao alterar status de sincronização da OS UUID " + uuid + ": escrita bloqueada"});

    TOrdemServico o;
    ASSERT_TRUE(TOrdemServicoModel::GetOrdemFromUUID(uuid, o));
    o.Descricao = QStringLiteral("nova");
    EXPECT_FALSE(TOrdemServicoModel::SalvarOuAtualizar(o));
    EXPECT_FALSE(TOrdemServicoModel::SalvarAssinaturaCliente(uuid, AssinaturaPng(4)));
    EXPECT_FALSE(TOrdemServicoModel::AlterarStatusSinc(1, uuid));

    // None of the refused writes reached the row.
    const TMemTable t = LinhaLocal(uuid);
    EXPECT_EQ(t.asString(0, "status"), "ABERTA");
    EXPECT_EQ(t.asString(0, "descricao"), "Bloqueada");
    EXPECT_TRUE(t.isNull(0, "assinatura_Cli"));

    // Without the table every read answers false, -1 or an unchanged list.
    Executar(QStringLiteral("DROP TABLE ordem_servico"));
    // GetCount reports -1 when the table is missing.
    EXPECT_EQ(TOrdemServicoModel::GetCount(), -1);
    EXPECT_FALSE(TOrdemServicoModel::GetOrdemFromUUID(uuid, o));
    QByteArray assinatura;
    EXPECT_FALSE(TOrdemServicoModel::CarregarAssinaturaTecnico(uuid, assinatura));
    EXPECT_TRUE(assinatura.isEmpty());
    TOrdemServico nova;
    nova.Descricao = QStringLiteral("sem tabela");
    EXPECT_FALSE(TOrdemServicoModel::SalvarOuAtualizar(nova));

    // A caller's table with one column and one row, which must survive a failed listing.
    TMemTable lista(QStringList{"anterior"}, {TMemTable::Row{QVariant(1)}});
    notas.todas.clear();
    TOrdemServicoModel::GetListar(0, 10, QString(), 0, ZeroDateTime(), ZeroDateTime(), kTecnico, lista,
                                  notas.callback());
    ASSERT_EQ(notas.erros().size(), 1);
    // A fixed prefix, then CR LF, then the database's detail.
    EXPECT_TRUE(notas.erros().first().startsWith("Falha ao localizar ordens de serviço: \r\n"))
        << notas.erros().first().toStdString();
    EXPECT_EQ(lista.columns(), QStringList{"anterior"});
    EXPECT_EQ(lista.rowCount(), 1);
}

// The list: the technician's orders on this device, newest first, with the client's name.
class OrdemServicoLista : public OrdemServicoLocal {
protected:
    void SetUp() override
    {
        OrdemServicoLocal::SetUp();
        // A client for company 7, so orders pointing at {CLI-A} can show its name.
        Executar(QStringLiteral("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao) VALUES (7, 1, "
                                "'{CLI-A}', 'Padaria Pão Quente')"));
        struct Linha {
            const char* descricao;
            const char* criada;
            const char* status;
            const char* cliente;
        };
        // Distinct creation times fix the newest-first order D, C, B, A. The descriptions carry %,
        // _, ' and ; so the text filter can be checked for literal matching. B points at a client
        // the device does not have.
        const Linha linhas[] = {
            {"Troca de compressor", "2026-03-01 10:00:00", "ABERTA", "{CLI-A}"},
            {"Manutenção 100% preventiva", "2026-03-02 23:59:59", "EM_ANDAMENTO", "{CLI-DESCONHECIDO}"},
            {"Limpeza d'água do_filtro", "2026-03-03 00:00:00", "CONCLUIDA", "{CLI-A}"},
            {"Instalação; DROP TABLE ordem_servico", "2026-03-04 12:00:00", "CANCELADA", "{CLI-A}"},
        };
        for (const Linha& l : linhas) {
            // Created through the model, then given its creation time, status and client directly.
            const QString uuid = Criar(QString::fromUtf8(l.descricao));
            Executar(QStringLiteral("UPDATE ordem_servico SET created_on = :c, status = :s, cliente_uuid = :cli WHERE "
                                    "ordem_uuid = :u"),
                     {{QStringLiteral("c"), QString::fromLatin1(l.criada)},
                      {QStringLiteral("s"), QString::fromLatin1(l.status)},
                      {QStringLiteral("cli"), QString::fromLatin1(l.cliente)},
                      {QStringLiteral("u"), uuid}});
        }
        // Never listed: deleted on the device, another technician's, without a company.
        Criar(QStringLiteral("Revisão excluída"));
        // Marked deleted on the device, and newest of all, so only the deletion keeps it out of
        // the list.
        Executar(QStringLiteral("UPDATE ordem_servico SET excluida_local = 1, created_on = '2026-03-05 00:00:00' "
                                "WHERE descricao = 'Revisão excluída'"));
        CriarOrdemLocal(kEmpresa, QStringLiteral("{TECNICO-B}"), QStringLiteral("Compressor do outro técnico"),
                        kDispKey);
        Criar(QStringLiteral("Sem empresa"));
        // A NULL company, so it is neither listed nor counted.
        Executar(QStringLiteral("UPDATE ordem_servico SET empresa_id = NULL WHERE descricao = 'Sem empresa'"));
    }

    // Lists into the member lista, expects no notices and returns the descriptions in the order
    // received.
    QStringList Pagina(int offset, int limit, const QString& filtro = QString(), int status = 0,
                       const QDateTime& ini = ZeroDateTime(), const QDateTime& fim = ZeroDateTime())
    {
        Notas notas;
        TOrdemServicoModel::GetListar(offset, limit, filtro, status, ini, fim, kTecnico, lista, notas.callback());
        EXPECT_TRUE(notas.todas.isEmpty());
        QStringList descricoes;
        for (int r = 0; r < lista.rowCount(); ++r)
            descricoes << lista.asString(r, "descricao");
        return descricoes;
    }

    // Pre-filled like the caller's table in the failure test, so a successful listing shows that
    // it replaces the table.
    TMemTable lista{QStringList{"anterior"}, {TMemTable::Row{QVariant(1)}}};
    const QString A = QStringLiteral("Troca de compressor");
    const QString B = QStringLiteral("Manutenção 100% preventiva");
    const QString C = QStringLiteral("Limpeza d'água do_filtro");
    const QString D = QStringLiteral("Instalação; DROP TABLE ordem_servico");
};

TEST_F(OrdemServicoLista, PageHasTheListColumnsNewestFirstAndTheClientsName)
{
    // Newest first by created_on. Of the seven orders created, the excluded one, the other
    // technician's and the one without a company are not listed.
    EXPECT_EQ(Pagina(0, 50), (QStringList{D, C, B, A}));
    EXPECT_EQ(lista.columns(), (QStringList{"id", "ordem_uuid", "descricao", "status", "data_inicio", "created_on",
                                            "updated_on", "Indic_Sync", "cliente_uuid", "Razao"}));
    // Row 3 is A, whose client is on the device.
    EXPECT_EQ(lista.asString(3, "Razao"), "Padaria Pão Quente");
    EXPECT_TRUE(lista.isNull(2, "Razao")); // client not on the device
    EXPECT_EQ(lista.asString(0, "status"), "CANCELADA");
    EXPECT_EQ(lista.asInteger(0, "Indic_Sync"), 0);
    EXPECT_EQ(lista.asString(0, "created_on"), "2026-03-04 12:00:00");
    // Listed or not, every order with a company is counted.
    EXPECT_EQ(TOrdemServicoModel::GetCount(), 6);
}

TEST_F(OrdemServicoLista, PagesFollowOffsetAndLimit)
{
    EXPECT_EQ(Pagina(0, 2), (QStringList{D, C}));
    EXPECT_EQ(Pagina(2, 2), (QStringList{B, A}));
    // Offset 3 leaves only A, one row fewer than the limit.
    EXPECT_EQ(Pagina(3, 2), (QStringList{A}));
    // Offset 4 is past the last of the four listed orders.
    EXPECT_EQ(Pagina(4, 2), QStringList{});
    EXPECT_EQ(lista.columns().size(), 10); // an empty page still replaces the caller's table
}

TEST_F(OrdemServicoLista, StatusFilterPicksOneStatusOrAll)
{
    // Codes 1 to 4 pick ABERTA, EM_ANDAMENTO, CONCLUIDA and CANCELADA, the statuses of A to D.
    // Codes 0, -1 and 5 apply no filter.
    const std::pair<int, QStringList> casos[] = {
        {0, {D, C, B, A}}, {-1, {D, C, B, A}}, {1, {A}}, {2, {B}}, {3, {C}}, {4, {D}}, {5, {D, C, B, A}},
    };
    for (const auto& [status, esperadas] : casos)
        EXPECT_EQ(Pagina(0, 50, QString(), status), esperadas) << status;
}

TEST_F(OrdemServicoLista, DateFilterTakesWholeDaysOfCreationBothEndsIncluded)
{
    // Builds a UTC moment on the given day of March 2026.
    const auto dia = [](int d, int h, int m, int s) { return QDateTime(QDate(2026, 3, d), QTime(h, m, s), Qt::UTC); };
    struct Caso {
        QDateTime ini, fim;
        QStringList esperadas;
    };
    // Days 2 to 3 take B, created at 23:59:59 on day 2, and C, created at 00:00:00 on day 3.
    const Caso casos[] = {
        {dia(2, 0, 0, 0), dia(3, 0, 0, 0), {C, B}},
        {dia(3, 15, 0, 0), dia(3, 1, 0, 0), {C}}, // times of day do not matter
        {dia(1, 23, 0, 0), dia(1, 23, 0, 0), {A}},
        {dia(5, 0, 0, 0), dia(9, 0, 0, 0), {}},
        {dia(2, 0, 0, 0), ZeroDateTime(), {D, C, B, A}}, // one bound alone filters nothing
        {ZeroDateTime(), dia(2, 0, 0, 0), {D, C, B, A}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Pagina(0, 50, QString(), 0, c.ini, c.fim), c.esperadas)
            << c.ini.toString(Qt::ISODate).toStdString() << " .. " << c.fim.toString(Qt::ISODate).toStdString();
    // Combined filters: "a" appears in A, B and C, status 2 leaves B, and days 1 to 4 keep it.
    EXPECT_EQ(Pagina(0, 50, QStringLiteral("a"), 2, dia(1, 0, 0, 0), dia(4, 0, 0, 0)), QStringList{B});
}

TEST_F(OrdemServicoLista, TextFilterIsALiteralSubstringOfTheDescription)
{
    // The filter is trimmed and case-insensitive, while %, _ and ' match only themselves. "_"
    // finds C and also D through "ordem_servico". SQL-looking text matches nothing, the deleted
    // order is never found, and a blank filter lists all four.
    const std::pair<QString, QStringList> casos[] = {
        {QStringLiteral("compressor"), {A}},
        {QStringLiteral("  COMPRESSOR "), {A}},
        {QStringLiteral("100%"), {B}},
        {QStringLiteral("%"), {B}},
        {QStringLiteral("_"), {D, C}},
        {QStringLiteral("do_filtro"), {C}},
        {QStringLiteral("d'água"), {C}},
        {QStringLiteral("'"), {C}},
        {QStringLiteral("Instalação; DROP TABLE"), {D}},
        {QStringLiteral("'; DROP TABLE ordem_servico; --"), {}},
        {QStringLiteral("\" OR 1=1 --"), {}},
        {QStringLiteral("\\"), {}},
        {QStringLiteral("Revisão"), {}},
        {QStringLiteral("   "), {D, C, B, A}},
    };
    for (const auto& [filtro, esperadas] : casos)
        EXPECT_EQ(Pagina(0, 50, filtro), esperadas) << filtro.toStdString();
    // The table still holds its six counted orders after the SQL-looking filters.
    EXPECT_EQ(TOrdemServicoModel::GetCount(), 6);
}

} // namespace
