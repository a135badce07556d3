#pragma once

#include "views/FrmListarCadastro.h"

#include <QPointer>

class TFrameCliente;

// The device's clients, by legal name, searched by tax number, name or client code. As a picker
// its selection is the client whose "OK" was pressed.
class TFrmListarClientes : public TFrmListarCadastro {
    Q_OBJECT
public:
    explicit TFrmListarClientes(QWidget* parent = nullptr);

    int Cliente_id() const { return FCliente_id; }
    void setCliente_id(int Valor) { FCliente_id = Valor; }
    QString Cliente_Nome() const { return FCliente_Nome; }
    void setCliente_Nome(const QString& Valor) { FCliente_Nome = Valor; }
    QString Cliente_uuid() const { return FCliente_uuid; }
    void setCliente_uuid(const QString& Valor) { FCliente_uuid = Valor; }

private:
    void AdicionarFrameCliente(const TMemTable& Tabela, int Linha);
    void btnSelecionarClick(TFrameCliente* Card);

    int FCliente_id = 0;
    QString FCliente_Nome;
    QString FCliente_uuid;
};

extern QPointer<TFrmListarClientes> FrmListarClientes;
