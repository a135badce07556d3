#pragma once

#include <QDateTime>
#include <QString>

// How a technician's last synchronisation run on this device ended.
struct TUltimaSincronizacao {
    QDateTime Quando; // UTC
    bool Concluida = false;
    int OrdensEnviadas = 0;
    int OrdensRecebidas = 0;
};

// The last run of each technician, kept on the device (table ultima_sincronizacao).
class TUltimaSincronizacaoModel {
public:
    // Replaces the technician's last run. False when it could not be kept.
    static bool Registrar(const QString& FuncionarioUUID, const TUltimaSincronizacao& Execucao);
    // False when the technician never ran one here, or it cannot be read.
    static bool Obter(const QString& FuncionarioUUID, TUltimaSincronizacao& Execucao);
};
