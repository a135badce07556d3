#pragma once

#include "models/AguardandoEnvio.h"

#include <QString>

// Entry point of the screens that show how many changes wait to be sent.
class TAlteracoesPendentesController {
public:
    static int GetCount(int EmpresaID, const QString& FuncionarioUUID);
    static bool GetPorTipo(int EmpresaID, const QString& FuncionarioUUID, TAguardandoEnvio& Aguardando);
};
