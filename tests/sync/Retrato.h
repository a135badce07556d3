#pragma once

// What one side holds of the company's orders, items, attachments and clients, each record by its
// key with its compared fields as ValorComparado writes them.
#include "db/DbConnection.h"

#include <QMap>
#include <QString>
#include <QStringList>

struct TRetrato {
    using TCampos = QMap<QString, QString>;
    using TLinhas = QMap<QString, TCampos>;
    TLinhas ordens; // with "fora": 1 when deleted on that side
    TLinhas itens;
    TLinhas anexos;
    TLinhas clientes;
};

// The fields both sides must agree on.
const QStringList& CamposComparados(const TRetrato::TLinhas TRetrato::*Parte);

TRetrato RetratoServidor(TDbConnection& Servidor, int Empresa);
TRetrato RetratoAparelho(TDbConnection& Local);
