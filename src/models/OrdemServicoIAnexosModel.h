#pragma once

#include "models/BaseModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Files kept with a service order (photographs, PDF files, voice recordings), stored whole in
// ordem_servico_anexos on the device and on the server.
// Indic_Sync: 0 = created on the device and not yet on the server, 1 = in step.
class TOrdemServicoIAnexosModel {
public:
    // Next attachment number of the order (highest plus one, 1 for the first); 0 on failure.
    static int NewItem(const QString& OrdemUUID);

    static bool Inserir(const QString& OrdemUUID, const QString& Tipo, const QString& Descricao,
                        const QByteArray& Anexo, const TNotificaCallback& Notifica = {});
    // The same, returning the new attachment's UUID; raises EDatabaseError on failure.
    static QString InserirOuFalhar(const QString& OrdemUUID, const QString& Tipo, const QString& Descricao,
                                   const QByteArray& Anexo);
    static bool GetItem(const QString& ItemUUID, const QString& OrdemUUID, QString& Tipo, QString& Descricao,
                        QDateTime& created_on, const TNotificaCallback& Notifica = {});
    static bool Excluir(const QString& item_uuid);

    // One page of the order's attachments, bytes included; dsLista keeps its rows on failure.
    static void GetListar(int OffSet, int Limit, const QString& OrdemUUID, TMemTable& dsLista,
                          const TNotificaCallback& Notifica = {});
    static int GetCount(const QString& OrdemUUID);
    static bool GetArquivo(const QString& ItemUUID, const QString& OrdemUUID, QByteArray& Anexo,
                           const TNotificaCallback& Notifica = {});

    // Sends every attachment not yet on the server and marks each one sent as it goes.
    static bool UploadAnexosNaoEnviados(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                                        const TNotificaCallback& Notifica = {});
    // Stores the server attachments of the company's and technician's orders changed after LastMod, and
    // all attachments of those orders that changed after it themselves.
    static bool SincronizarAnexosAtualizados(int EmpresaID, const QString& TecnicoUUID, const QDateTime& LastMod,
                                             const TNotificaCallback& Notifica = {});
};
