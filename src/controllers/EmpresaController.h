/*
 * Declares the stateless accessor to the locally stored company.
 */
#pragma once

#include <QString>

class TEmpresaController {
public:
    static bool ObterEmpresaLocal(int& Empresa_id, QString& ANome, QString& ACNPJ);
};
