#pragma once

#include "models/BaseModel.h"

#include <QDateTime>
#include <QString>

// The lines of a service order (products and services with quantity and unit value), in
// ordem_servico_itens on the device and on the server.
// Indic_Sync: 0 = created or changed on the device and not yet sent, 1 = in step.
class TItemServicoModel {
public:
    // Next item number of the order (highest plus one, 1 for the first); 0 on failure.
    static int NewItem(const QString& OrdemUUID);

    static bool Inserir(const QString& OrdemUUID, const QString& ProdServUUID, const QString& Tipo,
                        const QString& Descricao, double Quantidade, double ValorUnitario);
    static bool Atualizar(const QString& item_uuid, const QString& ProdServUUID, const QString& Tipo,
                          const QString& Descricao, double Quantidade, double ValorUnitario);
    static bool Excluir(const QString& item_uuid);

    // One page of the order's items; dsLista keeps its rows on failure.
    static void GetListar(int OffSet, int Limit, const QString& OrdemUUID, TMemTable& dsLista,
                          const TNotificaCallback& Notifica = {});
    static int GetCount(const QString& OrdemUUID);
    static bool GetItem(const QString& OrdemUUID, const QString& ItemUUID, QString& ProdServUUID, QString& Tipo,
                        QString& Descricao, double& Quantidade, double& ValorUnitario);

    // Stores the server items of the company's and technician's orders changed after LastMod, and
    // all items of those orders that changed after it themselves.
    static bool SincronizarItensAtualizados(int EmpresaID, const QString& TecnicoUUID, const QDateTime& LastMod,
                                            const TNotificaCallback& Notifica = {});
};
