#pragma once

#include "models/ResumoSincronizacao.h"

#include <QList>

class TPendenciasSincController {
public:
    static QList<TPendenciaSinc> Listar();
};
