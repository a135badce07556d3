/*
 * Stores and reads one row per technician in ultima_sincronizacao, saying when the last
 * synchronisation run on this device happened, whether it finished, and how many orders it sent
 * and received. Neither method reports errors to the user: each only returns false.
 */
#include "models/UltimaSincronizacaoModel.h"

#include "db/Tdm.h"

bool TUltimaSincronizacaoModel::Registrar(const QString& FuncionarioUUID, const TUltimaSincronizacao& Execucao)
{
    try {
        // An upsert keyed on funcionario_uuid, so a technician always has at most one row and
        // every run overwrites the previous one.
        dm->conexao.exec(
            QStringLiteral("INSERT INTO ultima_sincronizacao (funcionario_uuid, quando, concluida, ordens_enviadas, "
                           "ordens_recebidas) VALUES (:funcionario, :quando, :concluida, :enviadas, :recebidas) "
                           "ON CONFLICT(funcionario_uuid) DO UPDATE SET quando = :quando, concluida = :concluida, "
                           "ordens_enviadas = :enviadas, ordens_recebidas = :recebidas"),
            {{QStringLiteral("funcionario"), FuncionarioUUID},
             {QStringLiteral("quando"), Execucao.Quando},
             {QStringLiteral("concluida"), Execucao.Concluida ? 1 : 0},
             {QStringLiteral("enviadas"), Execucao.OrdensEnviadas},
             {QStringLiteral("recebidas"), Execucao.OrdensRecebidas}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TUltimaSincronizacaoModel::Obter(const QString& FuncionarioUUID, TUltimaSincronizacao& Execucao)
{
    // Reset first, so a false result always leaves a default value in Execucao (null time, not
    // finished, zero counts).
    Execucao = TUltimaSincronizacao();
    // A screen may ask before the start-up made the data module, or after it is gone.
    if (!dm)
        return false;
    try {
        const TMemTable t = dm->conexao.query(
            QStringLiteral("SELECT quando, concluida, ordens_enviadas, ordens_recebidas FROM ultima_sincronizacao "
                           "WHERE funcionario_uuid = :funcionario"),
            {{QStringLiteral("funcionario"), FuncionarioUUID}});
        if (t.isEmpty())
            return false;
        Execucao.Quando = t.asDateTime(0, QStringLiteral("quando"));
        // The finished flag is stored as 1 or 0, and any non-zero value reads back as true.
        Execucao.Concluida = t.asInteger(0, QStringLiteral("concluida")) != 0;
        Execucao.OrdensEnviadas = t.asInteger(0, QStringLiteral("ordens_enviadas"));
        Execucao.OrdensRecebidas = t.asInteger(0, QStringLiteral("ordens_recebidas"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
