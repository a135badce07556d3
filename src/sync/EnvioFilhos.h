#pragma once

#include "db/CamposSincronizados.h"
#include "models/BaseModel.h"
#include "sync/ResumoSincronizacao.h"

#include <QString>
#include <QStringList>

#include <functional>

struct TRegistroLocal;

// One kind of an order's children as the technician's device sends it (items, checklist answers,
// custom field values): new ones many to a statement, changed ones against the server's version,
// column by column.
struct TEnvioDeFilhos {
    const TTabelaSincronizada& Tabela;
    TTipoRegistroSinc Tipo;
    // The columns a new record is inserted with (its UUID and order among them).
    QStringList Colunas;
    // How the technician's list and the summary name the record.
    std::function<QString(const TRegistroLocal&)> Rotulo;
    // The progress line of a record.
    std::function<QString(const TRegistroLocal&)> Progresso;
};

// New records go to the server this many to a statement.
constexpr int kFilhosPorComando = 200;

// Sends every unsent record of the kind in the technician's orders (an order the server lacks goes
// first). A record the server holds under another UUID for the same order and item (made on two
// devices) takes the server's UUID and is merged with it. False after a failure that ends the run,
// reported through Notifica.
bool EnviarFilhos(const TEnvioDeFilhos& Envio, const QString& TecnicoUUID, const QString& DispKey,
                  const TNotificaCallback& Notifica = {});

// The technician's order items.
TEnvioDeFilhos EnvioDeItens();
