#pragma once

#include "models/BaseModel.h"

#include <QDateTime>
#include <QString>

// The company's catalogue of products and services: maintained on the server, only read here.
class TProdutosServicosModel {
public:
    // Downloads the catalogue entries changed on the server after LastMod.
    static bool SincronizarProdutosServicos(int EmpresaID, const QDateTime& LastMod,
                                            const TNotificaCallback& Notifica = {});
    // One page of active entries ordered by descricao; tipo 1 products only, 2 services only.
    static void GetListar(int OffSet, int Limit, const QString& Filtro, int tipo, TMemTable& dsLista,
                          const TNotificaCallback& Notifica = {});
    // Active entries on the device, whatever the list's filters; -1 on an error.
    static int GetCount();
};
