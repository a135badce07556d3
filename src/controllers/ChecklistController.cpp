/*
 * Routes checklist and custom-field work from the screens and the synchronisation run. Templates
 * go to TChecklistModelosModel, an order's template, answers and fields go to
 * TChecklistOrdemModel, and the transfer of answers uses helpers from the sync layer. Only the two
 * transfer methods do more than forward: each chains two steps with && and reports false at the
 * first that fails. No state is kept here, so the methods may be called in any order.
 */
#include "controllers/ChecklistController.h"

#include "sync/RespostasSinc.h"

bool TChecklistController::SincronizarModelos(int EmpresaID, const QDateTime& Marca, const TNotificaCallback& Notifica)
{
    return TChecklistModelosModel::Sincronizar(EmpresaID, Marca, Notifica);
}

bool TChecklistController::EnviarRespostas(const QString& TecnicoUUID, const QString& DispKey,
                                           const TNotificaCallback& Notifica)
{
    // Answers go before the custom field values. If the answers fail, the values are not attempted
    // in this run.
    return EnviarFilhos(EnvioDeRespostas(), TecnicoUUID, DispKey, Notifica) &&
           EnviarFilhos(EnvioDeValoresCampos(), TecnicoUUID, DispKey, Notifica);
}

bool TChecklistController::ReceberRespostas(int EmpresaID, const QString& TecnicoUUID, const QDateTime& Marca,
                                            const TNotificaCallback& Notifica)
{
    // Download in the same order: field values are fetched only after the answers were received
    // without failure.
    return BaixarRespostas(EmpresaID, TecnicoUUID, Marca, Notifica) &&
           BaixarValoresCampos(EmpresaID, TecnicoUUID, Marca, Notifica);
}

QList<TModeloChecklist> TChecklistController::ModelosAtivos(int EmpresaID)
{
    return TChecklistModelosModel::ModelosAtivos(EmpresaID);
}

int TChecklistController::ModeloDaOrdem(const QString& OrdemUUID)
{
    return TChecklistOrdemModel::ModeloDaOrdem(OrdemUUID);
}

QString TChecklistController::NomeDoModelo(int ModeloId)
{
    return TChecklistOrdemModel::NomeDoModelo(ModeloId);
}

bool TChecklistController::DefinirModelo(const QString& OrdemUUID, int ModeloId)
{
    return TChecklistOrdemModel::DefinirModelo(OrdemUUID, ModeloId);
}

QList<TPerguntaOrdem> TChecklistController::Checklist(const QString& OrdemUUID)
{
    return TChecklistOrdemModel::Checklist(OrdemUUID);
}

QList<TPerguntaOrdem> TChecklistController::CamposPersonalizados(const QString& OrdemUUID, int EmpresaID)
{
    return TChecklistOrdemModel::CamposPersonalizados(OrdemUUID, EmpresaID);
}

// Returns nothing. Whether the answer was stored is not reported to the caller.
void TChecklistController::Responder(const QString& OrdemUUID, int ItemId, const QString& Resposta)
{
    TChecklistOrdemModel::Responder(OrdemUUID, ItemId, Resposta);
}

void TChecklistController::ResponderComFoto(const QString& OrdemUUID, int ItemId, const QString& Descricao,
                                            const QByteArray& Foto)
{
    // The photo bytes pass through untouched; no size or format check happens at this level.
    TChecklistOrdemModel::ResponderComFoto(OrdemUUID, ItemId, Descricao, Foto);
}

void TChecklistController::PreencherCampo(const QString& OrdemUUID, int CampoId, const QString& Valor)
{
    TChecklistOrdemModel::PreencherCampo(OrdemUUID, CampoId, Valor);
}

// The result comes straight from the model. How it marks that nothing is pending is decided there,
// not here.
TPendenciaObrigatoria TChecklistController::PrimeiraObrigatoriaSemResposta(const QString& OrdemUUID, int EmpresaID)
{
    return TChecklistOrdemModel::PrimeiraObrigatoriaSemResposta(OrdemUUID, EmpresaID);
}
