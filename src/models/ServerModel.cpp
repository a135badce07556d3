/*
 * Reads the central server's clock over the remote connection, lets go of a remote connection that
 * went stale, and reports whether the remote settings allow a link without TLS.
 */
#include "models/ServerModel.h"

#include "db/DateTimeUtil.h"
#include "db/Tdm.h"

#include <exception>

bool TServerModel::GetDataHoraServer(QDateTime& DataHoraServer)
{
    const QString coluna = QStringLiteral("DataHoraServer");
    try {
        const TMemTable t = dm->conexao_Remota.query(QStringLiteral("SELECT CURRENT_TIMESTAMP() as DataHoraServer;"));
        if (t.rowCount() == 1 && !t.isNull(0, coluna)) {
            DataHoraServer = t.asDateTime(0, coluna);
            return true;
        }
    } catch (const std::exception&) {
        // An unreachable server is an expected answer here: the caller falls back to "never".
    }
    DataHoraServer = ZeroDateTime();
    return false;
}

void TServerModel::VerificarConexao()
{
    dm->conexao_Remota.closeIfDropped();
}

bool TServerModel::ConexaoSemCriptografia()
{
    // Also false when the data module does not exist yet.
    return dm && !dm->conexao_Remota.settings().requireTls;
}
