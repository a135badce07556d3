/*
 * Checks whether the order with the given UUID exists in the local database by fetching at most
 * one matching ordem_servico row.
 */
#include "models/OrdemNoDispositivo.h"

#include "db/Tdm.h"

bool OrdemNoDispositivo(const QString& OrdemUUID)
{
    return !dm->conexao
                .query(QStringLiteral("SELECT 1 FROM ordem_servico WHERE ordem_uuid = :ordem_uuid LIMIT 1"),
                       {{QStringLiteral("ordem_uuid"), OrdemUUID}})
                .isEmpty();
}
