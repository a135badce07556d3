#pragma once

#include <QDateTime>

// Entry point of the synchronisation run to the central server's clock and connection.
class TServerController {
public:
    static bool GetDataHoraServer(QDateTime& DataHoraServer);
    static void VerificarConexao();
};
