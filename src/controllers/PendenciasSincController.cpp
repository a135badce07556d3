/*
 * Hands the technician's pending records straight from the model, unchanged.
 */
#include "controllers/PendenciasSincController.h"

#include "models/PendenciasSincModel.h"

QList<TPendenciaSinc> TPendenciasSincController::Listar(const QString& Tecnico)
{
    return TPendenciasSincModel::Listar(Tecnico);
}
