#pragma once

#include <QDateTime>

// Entry point of the synchronisation run to the central server's clock and connection.
class TServerController {
public:
    static bool GetDataHoraServer(QDateTime& DataHoraServer);
    static void VerificarConexao();
    // The central connection is set to go without TLS (exigir_tls = false), which the user is told.
    static bool ConexaoSemCriptografia();
};
