#pragma once

// Orders, items and attachments written on the central database as the back office makes them.
#include "db/MySqlConnection.h"

#include <QByteArray>
#include <QString>

namespace retaguarda {

void InserirOrdem(TMySqlConnection& admin, int empresa, const QString& uuid, int id, const QString& cliente,
                  const QString& tecnico, const QString& descricao);
// A product line of catalogue entry {PS-1}, quantity 1.
void InserirItem(TMySqlConnection& admin, const QString& itemUuid, const QString& ordemUuid, int item,
                 const QString& descricao, double valor);
// A photo of the equipment's plate.
void InserirAnexo(TMySqlConnection& admin, const QString& itemUuid, const QString& ordemUuid, int item,
                  const QByteArray& arquivo);

} // namespace retaguarda
