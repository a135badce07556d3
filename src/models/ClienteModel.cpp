/*
 * Moves the company's clients between the local clientes table and the server, and serves the
 * local reads for lists and editors. The download upserts each server row locally with Indic_Sync
 * 1. Two uploads pick rows with Indic_Sync 0. New rows are those with created_on = updated_on that
 * this device created; changed rows are those with created_on <> updated_on. Each upload sends
 * every row inside a TIsolamentoSinc Gravar call, marks that row sent straight after its server
 * write, and calls Concluir only after the loop. GetCliente, GetListar and GetCount only read the
 * device's table.
 */
#include "models/ClienteModel.h"

#include "db/Tdm.h"
#include "models/DispositivoModel.h"
#include "models/PendenciasSincModel.h"
#include "sync/BaixaSinc.h"
#include "sync/IsolamentoSinc.h"
#include "sync/RotulosSinc.h"

namespace {

// Used by the download for every server row. The conflict key is (empresa_id, cliente_id), so a
// local row with the same server number is overwritten whole, including its uuid, dates and
// created_by. Indic_Sync is set to 1 so that neither upload sends a downloaded row back.
const QString kUpsertLocal = QStringLiteral(
    "INSERT INTO clientes ( empresa_id, cliente_id, cliente_uuid, Razao, Fantasia, Cpf_Cnpj, Rg_Ie, Cidade, UF, "
    "Fone, Celular, Sit_Desativado, Endereco, End_Numero, Bairro, Complemento, Email_1, created_on, created_by, "
    "updated_on, Indic_Sync ) "
    "VALUES ( :empresa_id, :cliente_id, :cliente_uuid, :Razao, :Fantasia, :Cpf_Cnpj, :Rg_Ie, :Cidade, :UF, :Fone, "
    ":Celular, :Sit_Desativado, :Endereco, :End_Numero, :Bairro, :Complemento, :Email_1, :created_on, :created_by, "
    ":updated_on, 1 ) "
    "ON CONFLICT(empresa_id, cliente_id) DO UPDATE SET cliente_uuid = :cliente_uuid, Razao = :Razao, "
    "Fantasia = :Fantasia, Cpf_Cnpj = :Cpf_Cnpj, Rg_Ie = :Rg_Ie, Cidade = :Cidade, UF = :UF, Fone = :Fone, "
    "Celular = :Celular, Sit_Desativado = :Sit_Desativado, Endereco = :Endereco, End_Numero = :End_Numero, "
    "Bairro = :Bairro, Complemento = :Complemento, Email_1 = :Email_1, created_on = :created_on, "
    "updated_on = :updated_on, created_by = :created_by, Indic_Sync = 1");

// cliente_id goes in as the literal 0 and updated_on as the server's clock. created_on keeps the
// device's value, and created_by takes the disp_key parameter.
const QString kInsertRemoto = QStringLiteral(
    "INSERT INTO clientes (empresa_id, cliente_id, Razao, Fantasia, Cpf_Cnpj, Rg_Ie, Cidade, UF, Fone, Celular, "
    "Sit_Desativado, Endereco, End_Numero, Bairro, Complemento, Email_1, created_on, updated_on, cliente_uuid, "
    "created_by) "
    "VALUES (:empresa_id, 0, :Razao, :Fantasia, :Cpf_Cnpj, :Rg_Ie, "
    ":Cidade, :UF, :Fone, :Celular, :Sit_Desativado, :Endereco, :End_Numero, :Bairro, :Complemento, :Email_1, "
    ":CreatedOn, CURRENT_TIMESTAMP, :cliente_uuid, :disp_key)");

// Shared by the update of an already sent client and the update of a changed one. The server's
// clock stamps every change, whenever the device sends it.
const QString kCamposAtualizados =
    QStringLiteral("UPDATE clientes SET Razao = :Razao, Fantasia = :Fantasia, Cpf_Cnpj = :Cpf_Cnpj, Rg_Ie = :Rg_Ie, "
                   "Cidade = :Cidade, UF = :UF, Fone = :Fone, Celular = :Celular, Sit_Desativado = :Sit_Desativado, "
                   "Endereco = :Endereco, End_Numero = :End_Numero, Bairro = :Bairro, Complemento = :Complemento, "
                   "Email_1 = :Email_1, ");

// Used when the uuid is already on the server. It matches on the uuid alone, without empresa_id,
// and rewrites created_by with the record's creator key.
const QString kUpdateRemotoPorUuid =
    kCamposAtualizados +
    QStringLiteral("updated_on = CURRENT_TIMESTAMP, created_by = :disp_key WHERE cliente_uuid = :cliente_uuid");

// The client keeps the key of the device that created it.
const QString kUpdateRemotoAlterado =
    kCamposAtualizados + QStringLiteral("updated_on = CURRENT_TIMESTAMP "
                                        "WHERE empresa_id = :empresa_id AND cliente_uuid = :cliente_uuid");

// Matches by uuid only, so every local row holding that uuid gets Indic_Sync 1 and leaves both
// upload queries.
void MarcarEnviado(const TClienteRecord& Cliente)
{
    dm->conexao.exec(QStringLiteral("UPDATE clientes SET Indic_Sync = 1 WHERE cliente_uuid = :cliente_uuid"),
                     {{QStringLiteral("cliente_uuid"), Cliente.UUID_Cliente}});
}

// Server columns copied as text, integer and date-time by the download.
const char* const kColunasTexto[] = {"cliente_uuid", "Razao",  "Fantasia",    "Cpf_Cnpj", "Rg_Ie",
                                     "Cidade",       "UF",     "Fone",        "Celular",  "Endereco",
                                     "End_Numero",   "Bairro", "Complemento", "Email_1",  "created_by"};
// Read with asInteger, so the three bind as integers.
const char* const kColunasInteiras[] = {"empresa_id", "cliente_id", "Sit_Desativado"};
// Read with asDateTime and bound as date-times.
const char* const kColunasDataHora[] = {"created_on", "updated_on"};

// Each column name is also its parameter name. The 15 text, 3 integer and 2 date-time columns are
// exactly the 20 placeholders of kUpsertLocal.
SqlParams ParametrosDaLinhaRemota(const TMemTable& remoto, int row)
{
    SqlParams p;
    for (const char* c : kColunasTexto)
        p.set(QString::fromLatin1(c), remoto.asString(row, QString::fromLatin1(c)));
    for (const char* c : kColunasInteiras)
        p.set(QString::fromLatin1(c), remoto.asInteger(row, QString::fromLatin1(c)));
    for (const char* c : kColunasDataHora)
        p.set(QString::fromLatin1(c), remoto.asDateTime(row, QString::fromLatin1(c)));
    return p;
}

// The client's own fields, Razao to Email_1, as every server write takes them.
SqlParams ParametrosDoCliente(const TClienteRecord& c)
{
    // Callers add cliente_uuid, disp_key, empresa_id or CreatedOn, as their statement needs.
    return {{QStringLiteral("Razao"), c.Razao},
            {QStringLiteral("Fantasia"), c.Fantasia},
            {QStringLiteral("Cpf_Cnpj"), c.Cpf_Cnpj},
            {QStringLiteral("Rg_Ie"), c.Rg_Ie},
            {QStringLiteral("Cidade"), c.Cidade},
            {QStringLiteral("UF"), c.UF},
            {QStringLiteral("Fone"), c.Fone},
            {QStringLiteral("Celular"), c.Celular},
            {QStringLiteral("Sit_Desativado"), c.Sit_Desativado},
            {QStringLiteral("Endereco"), c.Endereco},
            {QStringLiteral("End_Numero"), c.End_Numero},
            {QStringLiteral("Bairro"), c.Bairro},
            {QStringLiteral("Complemento"), c.Complemento},
            {QStringLiteral("Email_1"), c.Email_1}};
}

// The filter line of the client list and its parameter; false when the list goes unfiltered.
bool FiltroDaLista(const QString& Filtro, int TipoFiltro, QString& linha, QVariant& valor)
{
    // A blank or all-space filter adds no line and binds no :filtro, so the whole list is paged.
    if (Filtro.trimmed().isEmpty())
        return false;
    // TipoFiltro 0 searches Cpf_Cnpj and 1 searches Razao, both through LIKE with backslash as the
    // escape character. 2 searches the exact client code.
    switch (TipoFiltro) {
    case 0:
        linha = QStringLiteral("AND (Cpf_Cnpj LIKE :filtro ESCAPE '\\')");
        valor = PadraoBuscaLiteral(Filtro);
        return true;
    case 1:
        linha = QStringLiteral("AND (Razao LIKE :filtro ESCAPE '\\')");
        valor = PadraoBuscaLiteral(Filtro);
        return true;
    // A code that is not a number, or is zero or less, drops the filter. For example "abc" or "0"
    // lists every client rather than none.
    case 2: {
        bool ok = false;
        const int codigo = Filtro.trimmed().toInt(&ok);
        if (!ok || codigo <= 0)
            return false;
        linha = QStringLiteral("AND (cliente_id = :filtro)");
        valor = codigo;
        return true;
    }
    // Any other TipoFiltro also lists unfiltered.
    default:
        return false;
    }
}

} // namespace

// Hands BaixarTabela the server query: the base text followed by the updated_on > :updated_on
// condition, with empresa_id and updated_on bound to EmpresaID and UltimaData. It also names
// cliente_uuid as the uuid column.
bool TClienteModel::SincronizarClientes(int EmpresaID, const QDateTime& UltimaData, const TNotificaCallback& Notifica)
{
    TBaixaTabela baixa{QStringLiteral("clientes"), TTipoRegistroSinc::Cliente, QString(),
                       QStringLiteral("SELECT * FROM clientes WHERE empresa_id = :empresa_id AND "),
                       QStringLiteral("updated_on > :updated_on"),
                       QStringLiteral("cliente_uuid = :uuid AND updated_on <= :updated_on"),
                       {{QStringLiteral("empresa_id"), EmpresaID}, {QStringLiteral("updated_on"), UltimaData}},
                       QStringLiteral("cliente_uuid")};
    // i counts from 0, so the first of 5 rows reads "Sincronizando cliente 1 de 5".
    baixa.Progresso = [](const TMemTable&, int i, int n) {
        return QStringLiteral("Sincronizando cliente %1 de %2").arg(i + 1).arg(n);
    };
    baixa.Rotulo = [](const TMemTable& t, int i) { return RotuloCliente(t.asString(i, QStringLiteral("Razao"))); };
    baixa.TabelaLocal = QStringLiteral("clientes");
    // Both the local and the server version columns are updated_on.
    baixa.VersaoLocal = baixa.VersaoServidor = QStringLiteral("updated_on");
    // Each fetched row is written with kUpsertLocal, which leaves it marked as received.
    baixa.Gravar = [](const TMemTable& t, int i) { dm->conexao.exec(kUpsertLocal, ParametrosDaLinhaRemota(t, i)); };
    return BaixarTabela(baixa, Notifica);
}

bool TClienteModel::UploadClientesNaoEnviados(int EmpresaID, const QDateTime& DataUltSync,
                                              const TNotificaCallback& Notifica)
{
    Q_UNUSED(DataUltSync) // the flag tells what is still to go, whatever the device's clock said
    // Only rows created here: a downloaded row that looks unchanged is not ours to re-send, and
    // sending it would overwrite the server's created_by with another device's key.
    const TMemTable locais =
        dm->conexao.query(QStringLiteral("SELECT * FROM clientes WHERE empresa_id = :empresa_id AND Indic_Sync = 0 "
                                         "AND created_on = updated_on AND created_by = :disp_key"),
                          {{QStringLiteral("empresa_id"), EmpresaID},
                           {QStringLiteral("disp_key"), TDispositivoModel::GetDispositivoKey(EmpresaID)}});
    // The isolation name "clientes_novos" differs from the "clientes" used for changed rows, so
    // the two uploads are kept apart.
    TIsolamentoSinc isolamento(QStringLiteral("clientes_novos"), TPendenciasSincModel::Envio,
                               TTipoRegistroSinc::Cliente, QString(), Notifica);
    const int n = locais.rowCount();
    for (int i = 0; i < n; ++i) {
        // A row whose cliente_id is 0 is skipped with a notice and stays unsent, with Indic_Sync
        // still 0.
        if (locais.asInteger(i, QStringLiteral("cliente_id")) == 0) {
            Notificar(Notifica, QStringLiteral("Cliente sem código definido. Ignorando."), mtInformation);
            continue;
        }
        Notificar(Notifica, QStringLiteral("Enviando cliente %1 de %2").arg(i + 1).arg(n), mtInformation);
        TClienteRecord cliente = ClienteDaLinha(locais, i);
        if (cliente.UUID_Cliente.trimmed().isEmpty()) {
            // Saved on the device first, so a retry after a failed send reuses the same uuid.
            cliente.UUID_Cliente = NovoGUID();
            dm->conexao.exec(QStringLiteral("UPDATE clientes SET cliente_uuid = :cliente_uuid "
                                            "WHERE empresa_id = :empresa_id AND cliente_id = :cliente_id"),
                             {{QStringLiteral("cliente_uuid"), cliente.UUID_Cliente},
                              {QStringLiteral("empresa_id"), cliente.CodEmp},
                              {QStringLiteral("cliente_id"), cliente.Codigo}});
        }
        // enviado changes only inside the write callback. A false from EnviarClienteParaServidor
        // ends the whole upload before Concluir, and the later rows wait for the next run.
        bool enviado = true;
        isolamento.Gravar(
            cliente.UUID_Cliente, [&] { return RotuloCliente(cliente.Razao); },
            [&] {
                enviado = EnviarClienteParaServidor(cliente, Notifica);
                if (enviado)
                    MarcarEnviado(cliente);
            });
        if (!enviado)
            return false;
    }
    // Reached only when no row returned false.
    isolamento.Concluir();
    return true;
}

// Chooses between insert and update by counting the uuid on the server, across every company.
bool TClienteModel::EnviarClienteParaServidor(const TClienteRecord& Cliente, const TNotificaCallback& Notifica)
{
    // A blank uuid is refused with a warning before any server access.
    if (Cliente.UUID_Cliente.trimmed().isEmpty()) {
        Notificar(Notifica, QStringLiteral("UUID do cliente não informado."), mtWarning);
        return false;
    }
    const int existentes = dm->conexao_Remota
                               .scalar(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE cliente_uuid = :uuid"),
                                       {{QStringLiteral("uuid"), Cliente.UUID_Cliente}})
                               .toInt();
    SqlParams p = ParametrosDoCliente(Cliente);
    p.set(QStringLiteral("cliente_uuid"), Cliente.UUID_Cliente);
    p.set(QStringLiteral("disp_key"), Cliente.Criado_Por_Disp_Key);
    // A count of zero inserts, adding the empresa_id and CreatedOn parameters that only
    // kInsertRemoto takes. Any other count updates by uuid.
    if (existentes <= 0) {
        p.set(QStringLiteral("empresa_id"), Cliente.CodEmp);
        p.set(QStringLiteral("CreatedOn"), Cliente.CreatedOn);
        dm->conexao_Remota.exec(kInsertRemoto, p);
    } else {
        dm->conexao_Remota.exec(kUpdateRemotoPorUuid, p);
    }
    // Returns true whenever the uuid check passes. It gives no other false.
    return true;
}

// Sends every changed, unsent row of the company, whichever device created it.
bool TClienteModel::SincronizarClientesAtualizados(int EmpresaID, const QDateTime& UltimaModificacao,
                                                   const TNotificaCallback& Notifica)
{
    Q_UNUSED(UltimaModificacao) // chosen by the flag: a downloaded row is never sent back over the server's
    try {
        const TMemTable locais =
            dm->conexao.query(QStringLiteral("SELECT * FROM clientes WHERE empresa_id = :empresa_id AND Indic_Sync = 0 "
                                             "AND created_on <> updated_on"),
                              {{QStringLiteral("empresa_id"), EmpresaID}});
        TIsolamentoSinc isolamento(QStringLiteral("clientes"), TPendenciasSincModel::Envio, TTipoRegistroSinc::Cliente,
                                   QString(), Notifica);
        for (int i = 0; i < locais.rowCount(); ++i) {
            const TClienteRecord cliente = ClienteDaLinha(locais, i);
            // The parameters are built before Gravar, and the callback captures them by reference
            // within the same iteration.
            SqlParams p = ParametrosDoCliente(cliente);
            p.set(QStringLiteral("empresa_id"), EmpresaID);
            p.set(QStringLiteral("cliente_uuid"), cliente.UUID_Cliente);
            isolamento.Gravar(
                cliente.UUID_Cliente, [&] { return RotuloCliente(cliente.Razao); },
                [&] {
                    // Matches on company and uuid and leaves created_by as it is on the server.
                    // The row is then marked sent.
                    dm->conexao_Remota.exec(kUpdateRemotoAlterado, p);
                    MarcarEnviado(cliente);
                });
        }
        isolamento.Concluir();
        return true;
    } catch (const std::exception& e) {
        // Reported, not only returned: the run counts a silent false as a finished step.
        Notificar(Notifica, MensagemErro(QString::fromUtf8(e.what())), mtError);
        return false;
    }
}

// The record is reset first, so a uuid that matches nothing still returns true with an empty
// Cliente.
bool TClienteModel::GetCliente(const QString& Cliente_uuid, TClienteRecord& Cliente)
{
    Cliente = TClienteRecord();
    try {
        const TMemTable t =
            dm->conexao.query(QStringLiteral("SELECT * FROM clientes WHERE cliente_uuid = :cliente_uuid"),
                              {{QStringLiteral("cliente_uuid"), Cliente_uuid}});
        if (!t.isEmpty())
            Cliente = ClienteDaLinha(t, 0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// :filtro is bound only when FiltroDaLista gives a line, so the parameters always match the text.
void TClienteModel::GetListar(int OffSet, int Limit, const QString& Filtro, int TipoFiltro, TMemTable& dsLista,
                              const TNotificaCallback& Notifica)
{
    SqlParams p{{QStringLiteral("lim"), Limit}, {QStringLiteral("off"), OffSet}};
    QString linhaFiltro;
    QVariant valorFiltro;
    if (FiltroDaLista(Filtro, TipoFiltro, linhaFiltro, valorFiltro))
        p.set(QStringLiteral("filtro"), valorFiltro);
    // The list covers every row with an empresa_id, not one company. With SQLite's ||, a NULL Fone
    // or Celular makes Contato NULL, and a NULL in any address part makes endereco NULL.
    const QString sql =
        QStringLiteral("SELECT cliente_id, Razao, Fantasia, Cpf_Cnpj, cliente_uuid, updated_on, "
                       "Fone||' - '||Celular AS \"Contato\", "
                       "Endereco||', '||End_Numero||', '||Bairro||', '||Cidade||', '||UF AS \"endereco\" "
                       "FROM clientes WHERE empresa_id IS NOT NULL ") +
        linhaFiltro + QStringLiteral(" ORDER BY Razao LIMIT :lim OFFSET :off");
    // On failure, assign is not reached and dsLista keeps whatever rows it held.
    try {
        dsLista.assign(dm->conexao.query(sql, p));
    } catch (const std::exception& e) {
        Notificar(Notifica, QStringLiteral("Falha ao localizar clientes: \r\n") + QString::fromUtf8(e.what()), mtError);
    }
}

// Counts with the list's base condition but no filter.
int TClienteModel::GetCount()
{
    try {
        return dm->conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM clientes WHERE empresa_id IS NOT NULL")).toInt();
    } catch (const std::exception&) {
        return -1;
    }
}
