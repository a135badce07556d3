#pragma once

#include "sync/ResumoSincronizacao.h"

#include <QList>

class TPendenciasSincController {
public:
    // Every record waiting for the technician and the company.
    static QList<TPendenciaSinc> Listar(const QString& Tecnico);
};
