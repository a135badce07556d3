/*
 * Fills the three out parameters from TEmpresaModel and returns its flag.
 */
#include "controllers/EmpresaController.h"

#include "models/EmpresaModel.h"

bool TEmpresaController::ObterEmpresaLocal(int& Empresa_id, QString& ANome, QString& ACNPJ)
{
    return TEmpresaModel::ObterEmpresaLocal(Empresa_id, ANome, ACNPJ);
}
