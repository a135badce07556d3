#pragma once

#include "models/BaseModel.h"

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

// One service order as the screens, the controller and the model pass it around. Status dates and
// signatures are not carried here: they have their own operations.
struct TOrdemServico {
    int ID = 0;
    int EmpresaID = 0;
    QString Cliente_Uuid;
    QString Tecnico_Uuid;
    QString Descricao;
    QString Status;
    QString Created_by;
    QString os_uuid;
    QDateTime created_on = ZeroDateTime();
    QDateTime updated_on = ZeroDateTime();
};

// Service orders: the local table ordem_servico (OrdemServicoModel.cpp) and its exchange with the
// central database (OrdemServicoSync.cpp). Every local write leaves Indic_Sync = 0, so the changed-
// order upload finds it whatever the device and server clocks say.
class TOrdemServicoModel {
public:
    // --- local store ---

    // Blank os_uuid: inserts a new order (fresh braced UUID, id 0) created and updated at its
    // created_on when set (UTC), else now; otherwise updates description, client and status of that order; false when it
    // failed or no such order is stored.
    static bool SalvarOuAtualizar(const TOrdemServico& AOrdem);
    static bool GetOrdemFromUUID(const QString& OsUUID, TOrdemServico& AOrdem);
    // Stores the status and stamps the date column of that status (upper-cased to choose it).
    static bool AtualizarStatus(const QString& OsUUID, const QString& NovoStatus,
                                const TNotificaCallback& Notifica = {});
    static bool CancelarOrdem(const QString& OsUUID, const TNotificaCallback& Notifica = {});
    // NewStatus 1 marks the order in step with the server; any other value marks it changed.
    static bool AlterarStatusSinc(int NewStatus, const QString& OsUUID, const TNotificaCallback& Notifica = {});
    // One page of the technician's orders, newest first. Status 1..4 = ABERTA, EM_ANDAMENTO,
    // CONCLUIDA, CANCELADA (anything else: all); Filtro is a literal substring of the description;
    // the dates (days of the device's calendar, both included) apply only when both are set. The page
    // replaces dsLista's rows; on failure dsLista keeps what it held.
    static void GetListar(int OffSet, int Limit, const QString& Filtro, int Status, const QDateTime& dtIni,
                          const QDateTime& dtFim, const QString& FuncUUID, TMemTable& dsLista,
                          const TNotificaCallback& Notifica = {});
    // Every stored order, of any technician; -1 on failure.
    static int GetCount();
    static bool SalvarAssinaturaTecnico(const QString& OrdemUUID, const QByteArray& Stream);
    static bool SalvarAssinaturaCliente(const QString& OrdemUUID, const QByteArray& Stream);
    // True only when a stored signature was returned in Stream.
    static bool CarregarAssinaturaTecnico(const QString& OrdemUUID, QByteArray& Stream);
    static bool CarregarAssinaturaCliente(const QString& OrdemUUID, QByteArray& Stream);

    // --- server synchronisation ---
    // Server failures are reported (kind 1) and answered with false; a failure of the local file
    // raises, and the synchronisation run reports it.

    // Inserts on the server every order of the company and technician that has no server number
    // yet, kOrdensNovasPorComando to a statement, and copies each number back. An order the server
    // already holds from this device and company (an insert whose answer was lost) takes the
    // server's number and stays marked changed.
    static constexpr int kOrdensNovasPorComando = 100;
    static bool UploadOrdensNaoEnviadas(int EmpresaID, const QString& DispKey, const QString& FuncID,
                                        const TNotificaCallback& Notifica = {});
    // Copies the server's number of an order this device created into the local row and marks it in
    // step. A failure of the server query raises; a failure of the local write is reported.
    static bool AtualizarIdLocalPorUiidServer(int EmpresaID, const QString& DispKey, const QString& OsUUID,
                                              const TNotificaCallback& Notifica = {});
    // Sends the orders changed on the device and not yet sent (Indic_Sync = 0), client included.
    // DataUltimaSinc is not needed for that choice; DispKey signs the server's history when the
    // device's version replaces one the back office changed. An order the server refuses waits.
    static bool SincronizarOrdensAtualizadas(int EmpresaID, const QString& TecnicoID, const QString& DispKey,
                                             const QDateTime& DataUltimaSinc, const TNotificaCallback& Notifica = {});
    // Receives the technician's orders changed on the server after UltimaModificacao, and those the
    // device could not store before. A local change not yet sent is kept.
    static bool SincronizarOrdens(int EmpresaID, const QString& Funcionario_uuid, const QDateTime& UltimaModificacao,
                                  const TNotificaCallback& Notifica = {});
    // Stores one local order on the server (without dates, signatures or number copy-back); used by
    // the item upload for an order the server does not know yet.
    static bool EnviarOrdemParaServidor(const QString& OrdemUUID, const TNotificaCallback& Notifica = {});
    static bool SalvarOrdemNoServidor(const TOrdemServico& Ordem, const TNotificaCallback& Notifica = {});
    // The same send, raising its failure (ERegistroRecusado when the server refuses the order).
    static void EnviarOrdemParaServidorOuFalhar(const QString& OrdemUUID);
    static bool OrdemExisteNoServidor(const QString& OrdemUUID);
    // Which of these orders the server holds, asked a few hundred at a time. Raises on failure.
    static QSet<QString> OrdensNoServidor(const QStringList& OrdensUUID);

private:
    static TOrdemServico OrdemDaLinha(const TMemTable& Linhas, int Linha);
};
