#pragma once

#include <QDateTime>
#include <QFrame>

class QLabel;
class TTvkButton;

// One order in the order list: client, creation date, status, last change, whether it reached the
// server, and the buttons to edit it and to see its details, which carry the order's id in their
// integer tag and its UUID in their text tag.
class TFrameOrdem : public QFrame {
    Q_OBJECT
public:
    static constexpr QSize kTamanho{320, 178};

    explicit TFrameOrdem(QWidget* parent = nullptr);

    int OrdemID() const { return FOrdemID; }
    void setOrdemID(int Value) { FOrdemID = Value; }
    QString OrdemUUID() const { return FOrdemUUID; }
    QString OrdemCliente() const { return FOrdemCliente; }
    void setOrdemCliente(const QString& Value) { FOrdemCliente = Value; }
    QString OrdemStatus() const { return FOrdemStatus; }
    void setOrdemStatus(const QString& Value) { FOrdemStatus = Value; }

    // Fills the card. DataAbertura (the start of the service) is not shown.
    void SetOrdemInfo(int ID, int Indic_Sync, const QString& Uuid, const QString& Cliente, const QString& Status,
                      const QDateTime& DataAbertura, const QDateTime& CreatedOn, const QDateTime& UpdatedOn);

    QLabel* lblCliente;
    QLabel* lblData;
    QLabel* lblStatus;
    QLabel* lblUpdatedOn;
    QLabel* lblSyncStatus;
    TTvkButton* btnEditar;
    TTvkButton* btnDetalhes;

private:
    int FOrdemID = 0;
    QString FOrdemUUID;
    QString FOrdemCliente;
    QString FOrdemStatus;
};

// "🟡 Pendente" for an order created on the device and never sent (created and last changed at the
// same instant, not in step), "🟢 Enviado" for one in step with the server, "🔴 Alterado" otherwise.
QString TextoSincronizacao(int Indic_Sync, const QDateTime& CreatedOn, const QDateTime& UpdatedOn);
