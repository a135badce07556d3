/*
 * Declares the stateless order facade. It covers reading and saving orders, status changes, the
 * two parties' signatures and the transfer steps. Every method that talks to the server or changes
 * status takes an optional callback defaulting to none, so callers that pass nothing get no
 * progress or error messages.
 */
#pragma once

#include "models/OrdemServicoModel.h"

// What the order screens and the synchronisation run call; every operation
// forwards unchanged to TOrdemServicoModel.
class TOrdemServicoController {
public:
    static bool Salvar(const TOrdemServico& AOrdem);
    static bool GetOrdemFromUUID(const QString& OsUUID, TOrdemServico& AOrdem);
    static bool AtualizarStatus(const QString& OsUUID, const QString& NovoStatus,
                                const TNotificaCallback& Notifica = {});
    static bool CancelarOrdem(const QString& OsUUID, const TNotificaCallback& Notifica = {});
    // Returns nothing. The filtered page arrives in dsLista, and errors reach the caller only
    // through Notifica.
    static void GetListar(int OffSet, int Limit, const QString& Filtro, int Status, const QDateTime& dtIni,
                          const QDateTime& dtFim, const QString& FuncUUID, TMemTable& dsLista,
                          const TNotificaCallback& Notifica = {});
    static int GetCount();
    // The Salvar and Carregar signature pairs must name the same party: the technician's and the
    // client's signatures are kept apart.
    static bool SalvarAssinaturaTecnico(const QString& OrdemUUID, const QByteArray& Stream);
    static bool SalvarAssinaturaCliente(const QString& OrdemUUID, const QByteArray& Stream);
    static bool CarregarAssinaturaTecnico(const QString& OrdemUUID, QByteArray& Stream);
    static bool CarregarAssinaturaCliente(const QString& OrdemUUID, QByteArray& Stream);

    // Orders the back office gave to another technician leave the device.
    static bool ConferirReatribuidas(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                                     const TNotificaCallback& Notifica = {});
    // Deletions both ways: the device's go to the server, the server's leave the device.
    static bool EnviarExclusoes(const QString& TecnicoUUID, const TNotificaCallback& Notifica = {});
    // Needs the company, the device key and a mark, while EnviarExclusoes needs only the
    // technician.
    static bool ReceberExclusoes(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                                 const QDateTime& Marca, const TNotificaCallback& Notifica = {});
    static bool Sincronizar(int EmpresaID, const QString& Funcionario_uuid, const QDateTime& UltimaModificacao,
                            const TNotificaCallback& Notifica = {});
    // FuncID, TecnicoID and Funcionario_uuid are each passed straight to the model. Their format
    // is not checked here.
    static bool EnviarOrdensLocais(int EmpresaID, const QString& DispKey, const QString& FuncID,
                                   const TNotificaCallback& Notifica = {});
    static bool SincronizarOrdensAtualizadas(int EmpresaID, const QString& TecnicoID, const QString& DispKey,
                                             const QDateTime& DataUltimaSinc, const TNotificaCallback& Notifica = {});
};
