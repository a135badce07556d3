/*
 * Declares a stateless facade over an order's items. Screens add, change, remove, page and read
 * items through static calls, and the synchronisation run uploads unsent items and pulls changed
 * ones. Results come back as a bool, a count or reference out-parameters such as dsLista and the
 * GetItem fields. Every callback parameter defaults to empty, so callers may leave it out.
 */
#pragma once

#include "models/BaseModel.h"

#include <QDateTime>
#include <QString>

// Entry point of the item screens and the synchronisation run.
class TItemServicoController {
public:
    static bool Inserir(const QString& OrdemUUID, const QString& ProdServUUID, const QString& Tipo,
                        const QString& Descricao, double Quantidade, double ValorUnitario);
    static bool Atualizar(const QString& item_uuid, const QString& ProdServUUID, const QString& Tipo,
                          const QString& Descricao, double Quantidade, double ValorUnitario);
    static bool RemoverItem(const QString& item_uuid);
    static void GetListar(int OffSet, int Limit, const QString& OrdemUUID, TMemTable& dsLista,
                          const TNotificaCallback& Notifica = {});
    static int GetCount(const QString& OrdemUUID);
    static bool GetItem(const QString& OrdemUUID, const QString& ItemUUID, QString& ProdServUUID, QString& Tipo,
                        QString& Descricao, double& Quantidade, double& ValorUnitario);
    static bool UploadItensNaoEnviados(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                                       const TNotificaCallback& Notifica = {});
    static bool SincronizarItensAtualizados(int EmpresaID, const QString& TecnicoUUID, const QDateTime& LastMod,
                                            const TNotificaCallback& Notifica = {});
};
