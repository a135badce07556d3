#pragma once

#include "models/BaseModel.h"

#include <QString>

// The bound company: its row on the central database and its copy on the device, and the
// emptying of the local database.
class TEmpresaModel {
public:
    // The company row with this CNPJ; false with an empty EmpresaDS when there is none
    // ("Empresa não localizada!", kind 0) or the server fails (kind 1).
    static bool ObterEmpresaServidor(const QString& CNPJ, TMemTable& EmpresaDS, const TNotificaCallback& Notifica = {});
    // Replaces the local company row by the first row of EmpresaDS; false after a failure (kind 1).
    static bool SalvarEmpresaLocal(const TMemTable& EmpresaDS, const TNotificaCallback& Notifica = {});
    // Deletes every row of every local table; stops at the first failure (kind 1).
    static bool LimparDadosLocais(const TNotificaCallback& Notifica = {});
    // The bound company; false (outputs cleared) when the device is not bound.
    static bool ObterEmpresaLocal(int& Empresa_id, QString& ANome, QString& ACNPJ);
};
