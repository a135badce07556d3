#pragma once

#include <QDateTime>
#include <QLabel>
#include <QString>

struct TUltimaSincronizacao;

// "Última sincronização: hoje às 14:32 — 3 ordens enviadas, 12 recebidas": how the logged-in
// technician's last run on this device ended, in the device's local time.
class TRotuloUltimaSinc : public QLabel {
    Q_OBJECT
public:
    explicit TRotuloUltimaSinc(QWidget* parent);

    // Reads the technician's last run again (one row of the local file).
    void Atualizar(const QString& FuncionarioUUID);

    // The text for a last run, or for none (nullptr), seen at AgoraUtc.
    static QString Texto(const TUltimaSincronizacao* Execucao, const QDateTime& AgoraUtc);
};
