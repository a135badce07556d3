/*
 * Declares the stateless accessor for the key of EmpresaID.
 */
#pragma once

#include <QString>

class TDispositivoController {
public:
    static QString GetDispositivoKey(int EmpresaID);
};
