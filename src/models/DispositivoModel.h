#pragma once

#include <QString>

// The device key written into created_by of records created on the device.
class TDispositivoModel {
public:
    // MD5 of the operating system's build number followed by EmpresaID (decimal text, UTF-8),
    // as 32 lower-case hexadecimal digits.
    static QString GetDispositivoKey(int EmpresaID);
};
