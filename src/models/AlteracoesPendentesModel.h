#pragma once

#include "db/MemTable.h"
#include "models/AguardandoEnvio.h"

#include <QString>

// What the device still has to send to the server for the logged-in technician: the rows the
// next synchronisation run would upload.
class TAlteracoesPendentesModel {
public:
    // Orders of the technician that are new on the device (no server number) or changed since they
    // were last sent, their items and attachments not yet sent, and the company's clients the run
    // would send: new ones created on this device with a code, and changed ones. -1 on failure.
    static int GetCount(int EmpresaID, const QString& FuncionarioUUID);
    // The same rows counted by kind. False on failure, with nothing counted.
    static bool GetPorTipo(int EmpresaID, const QString& FuncionarioUUID, TAguardandoEnvio& Aguardando);
    // How the engine runs that count (EXPLAIN QUERY PLAN): the tests check it reads no whole table.
    static TMemTable PlanoDaContagem(int EmpresaID, const QString& FuncionarioUUID);
};
