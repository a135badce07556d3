#pragma once

#include <QDateTime>

// The central server's clock: incremental downloads compare the server's updated_on with marks,
// so the marks must come from the same clock.
class TServerModel {
public:
    // The server's CURRENT_TIMESTAMP() on the remote connection (session time zone UTC) and true;
    // on any failure the zero date-time and false, reporting nothing.
    static bool GetDataHoraServer(QDateTime& DataHoraServer);
    // Before an activation or a run: an open connection the server or the network dropped while
    // it sat idle is let go, so the first statement connects anew at once. Reports nothing.
    static void VerificarConexao();
    // The remote connection's settings allow a plain link: exigir_tls = false was written on purpose.
    static bool ConexaoSemCriptografia();
};
