/*
 * Declares the stateless attachment facade. The methods that may report progress or errors take an
 * optional callback defaulting to none. Excluir and GetCount have none and speak only through
 * their return value.
 */
#pragma once

#include "models/BaseModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Entry point of the attachment screens and the synchronisation run.
class TOrdemServicoIAnexosController {
public:
    static bool Inserir(const QString& OrdemUUID, const QString& Tipo, const QString& Descricao,
                        const QByteArray& Anexo, const TNotificaCallback& Notifica = {});
    // Item key first, order key second: the reverse of the items controller's GetItem.
    static bool GetItem(const QString& ItemUUID, const QString& OrdemUUID, QString& Tipo, QString& Descricao,
                        QDateTime& created_on, const TNotificaCallback& Notifica = {});
    static bool Excluir(const QString& item_uuid);
    static void GetListar(int OffSet, int Limit, const QString& OrdemUUID, TMemTable& dsLista,
                          const TNotificaCallback& Notifica = {});
    static int GetCount(const QString& OrdemUUID);
    // Loads the bytes only; for the type and description use GetItem.
    static bool GetArquivo(const QString& ItemUUID, const QString& OrdemUUID, QByteArray& Anexo,
                           const TNotificaCallback& Notifica = {});
    static bool UploadAnexosNaoEnviados(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                                        const TNotificaCallback& Notifica = {});
    static bool SincronizarAnexosAtualizados(int EmpresaID, const QString& TecnicoUUID, const QDateTime& LastMod,
                                             const TNotificaCallback& Notifica = {});
};
