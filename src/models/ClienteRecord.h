#pragma once

#include "db/DateTimeUtil.h"
#include "db/MemTable.h"

#include <QDateTime>
#include <QString>

// One client in memory, as it travels between the local table, the server and the screens.
struct TClienteRecord {
    int CodEmp = 0; // empresa_id
    int Codigo = 0; // cliente_id: the server's number, 0 while none is known
    QString Razao;
    QString Fantasia;
    QString Cpf_Cnpj;
    QString Rg_Ie;
    QString Cidade;
    QString UF;
    QString Fone;
    QString Celular;
    int Sit_Desativado = 0;
    QString Endereco;
    QString End_Numero;
    QString Bairro;
    QString Complemento;
    QString Email_1;
    QDateTime CreatedOn = ZeroDateTime();
    QDateTime UpdatedOn = ZeroDateTime();
    QString UUID_Cliente;        // cliente_uuid
    QString Criado_Por_Disp_Key; // created_by: the key of the device that created the client

    bool operator==(const TClienteRecord&) const = default;
};

// The client in row ROW of a result holding the columns of the clientes table.
TClienteRecord ClienteDaLinha(const TMemTable& dados, int row);
