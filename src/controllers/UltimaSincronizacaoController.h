#pragma once

#include "models/UltimaSincronizacaoModel.h"

// Entry point of the run that records how it ended and of the home screen that shows it.
class TUltimaSincronizacaoController {
public:
    static bool Registrar(const QString& FuncionarioUUID, const TUltimaSincronizacao& Execucao);
    static bool Obter(const QString& FuncionarioUUID, TUltimaSincronizacao& Execucao);
};
