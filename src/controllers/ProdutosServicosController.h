#pragma once

#include "models/BaseModel.h"

#include <QDateTime>
#include <QString>

// Entry point of the screens and the synchronisation run to the catalogue model.
class TProdutosServicosController {
public:
    static bool SincronizarProdutosServicos(int EmpresaID, const QDateTime& LastMod,
                                            const TNotificaCallback& Notifica = {});
    static void GetListar(int OffSet, int Limit, const QString& Filtro, int tipo, TMemTable& dsLista,
                          const TNotificaCallback& Notifica = {});
    static int GetCount();
};
