#include "controllers/OrdemServicoController.h"

#include "sync/ExclusoesSinc.h"
#include "sync/ReatribuicaoSinc.h"

// Salvar forwards to the model's SalvarOuAtualizar, so it serves for both new and existing orders.
bool TOrdemServicoController::Salvar(const TOrdemServico& AOrdem)
{
    return TOrdemServicoModel::SalvarOuAtualizar(AOrdem);
}

bool TOrdemServicoController::GetOrdemFromUUID(const QString& OsUUID, TOrdemServico& AOrdem)
{
    return TOrdemServicoModel::GetOrdemFromUUID(OsUUID, AOrdem);
}

bool TOrdemServicoController::AtualizarStatus(const QString& OsUUID, const QString& NovoStatus,
                                              const TNotificaCallback& Notifica)
{
    // Status changes and cancellation report through Notifica as well as the return value.
    return TOrdemServicoModel::AtualizarStatus(OsUUID, NovoStatus, Notifica);
}

bool TOrdemServicoController::CancelarOrdem(const QString& OsUUID, const TNotificaCallback& Notifica)
{
    return TOrdemServicoModel::CancelarOrdem(OsUUID, Notifica);
}

void TOrdemServicoController::GetListar(int OffSet, int Limit, const QString& Filtro, int Status,
                                        const QDateTime& dtIni, const QDateTime& dtFim, const QString& FuncUUID,
                                        TMemTable& dsLista, const TNotificaCallback& Notifica)
{
    TOrdemServicoModel::GetListar(OffSet, Limit, Filtro, Status, dtIni, dtFim, FuncUUID, dsLista, Notifica);
}

int TOrdemServicoController::GetCount()
{
    return TOrdemServicoModel::GetCount();
}

// The signature bytes go to the model as given. Each of the four signature methods targets only
// its own party's signature.
bool TOrdemServicoController::SalvarAssinaturaTecnico(const QString& OrdemUUID, const QByteArray& Stream)
{
    return TOrdemServicoModel::SalvarAssinaturaTecnico(OrdemUUID, Stream);
}

bool TOrdemServicoController::SalvarAssinaturaCliente(const QString& OrdemUUID, const QByteArray& Stream)
{
    return TOrdemServicoModel::SalvarAssinaturaCliente(OrdemUUID, Stream);
}

// Stream is filled by the model; the returned flag is the model's own.
bool TOrdemServicoController::CarregarAssinaturaTecnico(const QString& OrdemUUID, QByteArray& Stream)
{
    return TOrdemServicoModel::CarregarAssinaturaTecnico(OrdemUUID, Stream);
}

bool TOrdemServicoController::CarregarAssinaturaCliente(const QString& OrdemUUID, QByteArray& Stream)
{
    return TOrdemServicoModel::CarregarAssinaturaCliente(OrdemUUID, Stream);
}

// Sincronizar forwards to SincronizarOrdens, the download of orders for this employee since
// UltimaModificacao.
bool TOrdemServicoController::Sincronizar(int EmpresaID, const QString& Funcionario_uuid,
                                          const QDateTime& UltimaModificacao, const TNotificaCallback& Notifica)
{
    return TOrdemServicoModel::SincronizarOrdens(EmpresaID, Funcionario_uuid, UltimaModificacao, Notifica);
}

bool TOrdemServicoController::EnviarOrdensLocais(int EmpresaID, const QString& DispKey, const QString& FuncID,
                                                 const TNotificaCallback& Notifica)
{
    // Forwards to UploadOrdensNaoEnviadas, the upload of orders created on the device, using the
    // device key DispKey.
    return TOrdemServicoModel::UploadOrdensNaoEnviadas(EmpresaID, DispKey, FuncID, Notifica);
}

bool TOrdemServicoController::SincronizarOrdensAtualizadas(int EmpresaID, const QString& TecnicoID,
                                                           const QString& DispKey, const QDateTime& DataUltimaSinc,
                                                           const TNotificaCallback& Notifica)
{
    // Download of order changes since DataUltimaSinc for the technician, tied to this device's
    // DispKey.
    return TOrdemServicoModel::SincronizarOrdensAtualizadas(EmpresaID, TecnicoID, DispKey, DataUltimaSinc, Notifica);
}

// EnviarExclusoes and ReceberExclusoes bypass TOrdemServicoModel and go to TExclusoesSinc from the
// sync layer.
bool TOrdemServicoController::EnviarExclusoes(const QString& TecnicoUUID, const TNotificaCallback& Notifica)
{
    return TExclusoesSinc::Enviar(TecnicoUUID, Notifica);
}

bool TOrdemServicoController::ReceberExclusoes(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                                               const QDateTime& Marca, const TNotificaCallback& Notifica)
{
    // Unlike the upload above, the download of deletions needs the company, the device key and a
    // mark.
    return TExclusoesSinc::Receber(EmpresaID, TecnicoUUID, DispKey, Marca, Notifica);
}

bool TOrdemServicoController::ConferirReatribuidas(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                                                   const TNotificaCallback& Notifica)
{
    // Also handled by the sync layer (TReatribuicaoSinc), not by the order model.
    return TReatribuicaoSinc::Conferir(EmpresaID, TecnicoUUID, DispKey, Notifica);
}
