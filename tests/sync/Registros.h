#pragma once

// The records the simulation follows, the same on the device's file and on the central database:
// which column names a record, and which of its fields carry a value no one else ever writes
// (so that where a value ended up tells who wrote it).
#include "db/DbConnection.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct TTabelaSim {
    QString nome;
    QString chave;
    QStringList seguidos;
    // Whether a version replaced without being seen must be kept in the server's history. A client
    // has no history: where both sides changed it, one of the two values stands.
    bool guardaVersoes = true;
};

const TTabelaSim& TabOrdens();
const TTabelaSim& TabItens();
const TTabelaSim& TabAnexos();
const TTabelaSim& TabClientes();
QList<const TTabelaSim*> TabelasSeguidas();

// The record's followed fields as Conexao holds them, as ValorComparado writes them; empty when
// there is no such record.
QMap<QString, QString> LerSeguidos(TDbConnection& Conexao, const TTabelaSim& Tabela, const QString& Uuid);

// One column of the record as Conexao holds it (an invalid value when there is no such record).
QVariant Coluna(TDbConnection& Conexao, const TTabelaSim& Tabela, const QString& Campo, const QString& Uuid);

// The keys of the table's records that match Filtro (fixed SQL after WHERE), in key order.
QStringList Chaves(TDbConnection& Conexao, const TTabelaSim& Tabela, const QString& Filtro,
                   const SqlParams& Params = {});
