#include "controllers/PendenciasSincController.h"

#include "models/PendenciasSincModel.h"

QList<TPendenciaSinc> TPendenciasSincController::Listar()
{
    return TPendenciasSincModel::Listar();
}
