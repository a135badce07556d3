/*
 * Counts what the next synchronisation would upload for one technician and company. Five counting
 * subqueries are pasted once into two statements: one sums them and one returns each as its own
 * column. Both statements bind the three parameters from Parametros. GetCount and GetPorTipo turn
 * a std::exception into -1 or false, and PlanoDaContagem lets it propagate.
 */
#include "models/AlteracoesPendentesModel.h"

#include "db/Tdm.h"
#include "models/DispositivoModel.h"

namespace {

// Each part chooses its rows as the run's upload step for that table does. The orders are
// reached through the technician's index, their items and attachments through the order's.
const QString kOrdens =
    QStringLiteral("(SELECT COUNT(*) FROM ordem_servico WHERE tecnico_uuid = :tec AND empresa_id = :emp "
                   "AND (id = 0 OR id IS NULL OR (ordem_uuid IS NOT NULL AND Indic_Sync = 0)))");
// Items and attachments count whatever their order's own state, so an order already sent that
// gains an unsent item adds one here and nothing to the order count.
const QString kItens =
    QStringLiteral("(SELECT COUNT(*) FROM ordem_servico o JOIN ordem_servico_itens i ON i.ordem_uuid = o.ordem_uuid "
                   "WHERE o.tecnico_uuid = :tec AND o.empresa_id = :emp AND i.Indic_Sync = 0)");
const QString kAnexos =
    QStringLiteral("(SELECT COUNT(*) FROM ordem_servico o JOIN ordem_servico_anexos a ON a.ordem_uuid = o.ordem_uuid "
                   "WHERE o.tecnico_uuid = :tec AND o.empresa_id = :emp AND a.Indic_Sync = 0)");
// An order's checklist answers and custom field values, through their order's key.
const QString kRespostas = QStringLiteral(
    "(SELECT COUNT(*) FROM ordem_servico o JOIN checklist_resposta r ON r.ordem_uuid = o.ordem_uuid WHERE "
    "o.tecnico_uuid = :tec AND o.empresa_id = :emp AND r.Indic_Sync = 0) + (SELECT COUNT(*) FROM ordem_servico o "
    "JOIN ordem_campos_valor v ON v.ordem_uuid = o.ordem_uuid WHERE o.tecnico_uuid = :tec AND o.empresa_id = :emp "
    "AND v.Indic_Sync = 0)");
// A client counts when it was changed after creation (created_on differs from updated_on), or when
// it is unchanged, was created under this device's key and has a nonzero cliente_id.
const QString kClientes = QStringLiteral(
    "(SELECT COUNT(*) FROM clientes WHERE empresa_id = :emp AND Indic_Sync = 0 "
    "AND ((created_on = updated_on AND created_by = :disp_key AND cliente_id <> 0) OR created_on <> updated_on))");
// Pasted in as text at static initialisation, so the five parts must stay defined above it:
// namespace-scope statics in one file are initialised in order.
const QString kContagem =
    QStringLiteral("SELECT %1 + %2 + %3 + %4 + %5 AS pendentes").arg(kOrdens, kItens, kAnexos, kRespostas, kClientes);
const QString kPorTipo =
    QStringLiteral("SELECT %1 AS ordens, %2 AS itens, %3 AS anexos, %4 AS respostas, %5 AS clientes")
        .arg(kOrdens, kItens, kAnexos, kRespostas, kClientes);

// The device key is looked up on every call, though only the clients part uses it.
SqlParams Parametros(int EmpresaID, const QString& FuncionarioUUID)
{
    return {{QStringLiteral("tec"), FuncionarioUUID},
            {QStringLiteral("emp"), EmpresaID},
            {QStringLiteral("disp_key"), TDispositivoModel::GetDispositivoKey(EmpresaID)}};
}

} // namespace

int TAlteracoesPendentesModel::GetCount(int EmpresaID, const QString& FuncionarioUUID)
{
    // A screen may ask before the start-up made the data module, or after it is gone.
    if (!dm)
        return -1;
    try {
        // An exception and an absent data module both give -1, so a caller cannot tell them apart.
        return dm->conexao.scalar(kContagem, Parametros(EmpresaID, FuncionarioUUID)).toInt();
    } catch (const std::exception&) {
        return -1;
    }
}

bool TAlteracoesPendentesModel::GetPorTipo(int EmpresaID, const QString& FuncionarioUUID, TAguardandoEnvio& Aguardando)
{
    // Reset first, so every false return leaves all five counts at zero.
    Aguardando = TAguardandoEnvio();
    try {
        const TMemTable t = dm->conexao.query(kPorTipo, Parametros(EmpresaID, FuncionarioUUID));
        // A SELECT of subqueries with no FROM yields one row, so row 0 is read below.
        if (t.isEmpty())
            return false;
        Aguardando.Ordens = t.asInteger(0, QStringLiteral("ordens"));
        Aguardando.Itens = t.asInteger(0, QStringLiteral("itens"));
        Aguardando.Anexos = t.asInteger(0, QStringLiteral("anexos"));
        Aguardando.Respostas = t.asInteger(0, QStringLiteral("respostas"));
        Aguardando.Clientes = t.asInteger(0, QStringLiteral("clientes"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TMemTable TAlteracoesPendentesModel::PlanoDaContagem(int EmpresaID, const QString& FuncionarioUUID)
{
    // Uses the summing statement that GetCount runs, and does not catch exceptions.
    return dm->conexao.query(QStringLiteral("EXPLAIN QUERY PLAN ") + kContagem, Parametros(EmpresaID, FuncionarioUUID));
}
