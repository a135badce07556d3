#include "models/AlteracoesPendentesModel.h"

#include "db/Tdm.h"
#include "models/DispositivoModel.h"

namespace {

// Each part chooses its rows as the run's upload step for that table does. The orders are
// reached through the technician's index, their items and attachments through the order's.
const QString kContagem = QStringLiteral(
    "SELECT "
    "(SELECT COUNT(*) FROM ordem_servico WHERE tecnico_uuid = :tec AND empresa_id = :emp "
    "AND (id = 0 OR id IS NULL OR (ordem_uuid IS NOT NULL AND Indic_Sync = 0))) "
    "+ (SELECT COUNT(*) FROM ordem_servico o JOIN ordem_servico_itens i ON i.ordem_uuid = o.ordem_uuid "
    "WHERE o.tecnico_uuid = :tec AND o.empresa_id = :emp AND i.Indic_Sync = 0) "
    "+ (SELECT COUNT(*) FROM ordem_servico o JOIN ordem_servico_anexos a ON a.ordem_uuid = o.ordem_uuid "
    "WHERE o.tecnico_uuid = :tec AND o.empresa_id = :emp AND a.Indic_Sync = 0) "
    "+ (SELECT COUNT(*) FROM clientes WHERE empresa_id = :emp AND Indic_Sync = 0 "
    "AND ((created_on = updated_on AND created_by = :disp_key AND cliente_id <> 0) OR created_on <> updated_on)) "
    "AS pendentes");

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
        return dm->conexao.scalar(kContagem, Parametros(EmpresaID, FuncionarioUUID)).toInt();
    } catch (const std::exception&) {
        return -1;
    }
}

TMemTable TAlteracoesPendentesModel::PlanoDaContagem(int EmpresaID, const QString& FuncionarioUUID)
{
    return dm->conexao.query(QStringLiteral("EXPLAIN QUERY PLAN ") + kContagem, Parametros(EmpresaID, FuncionarioUUID));
}
