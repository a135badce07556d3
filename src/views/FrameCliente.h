#pragma once

#include <QDateTime>
#include <QWidget>

class QAbstractButton;
class QLabel;

// One client on the client list: code and tax number, names, contact, address, the time of its
// last change and the "OK" button that picks it.
class TFrameCliente : public QWidget {
    Q_OBJECT
public:
    explicit TFrameCliente(QWidget* parent = nullptr);

    int ClienteID() const { return FClienteID; }
    void setClienteID(int Valor) { FClienteID = Valor; }

    void SetOrdemInfo(int Codigo, const QString& Uuid, const QString& Razao, const QString& Fantasia,
                      const QString& CpfCnpj, const QString& Contato, const QString& Endereco,
                      const QDateTime& UpdatedOn);

    QAbstractButton* btnSelecionar;
    QLabel* lblCodigo;
    QLabel* lblClienteCnpj;
    QLabel* lblClienteRazao;
    QLabel* lblClienteFantasia;
    QLabel* lblClienteContato;
    QLabel* lblClienteCendereco;
    QLabel* lblUpdatedOn;

private:
    int FClienteID = 0;
};
