/*
 * Declares the stateless facade for checklists and custom fields. The three synchronisation
 * methods take an optional callback for progress and errors that defaults to none. The per-order
 * methods need only the order's UUID, except where company-wide data is involved.
 */
#pragma once

#include "models/BaseModel.h"
#include "models/ChecklistModelosModel.h"
#include "models/ChecklistOrdemModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Checklists and custom fields: the company's templates and fields, an order's answers, and their
// synchronisation.
class TChecklistController {
public:
    static bool SincronizarModelos(int EmpresaID, const QDateTime& Marca, const TNotificaCallback& Notifica = {});
    static bool EnviarRespostas(const QString& TecnicoUUID, const QString& DispKey,
                                const TNotificaCallback& Notifica = {});
    static bool ReceberRespostas(int EmpresaID, const QString& TecnicoUUID, const QDateTime& Marca,
                                 const TNotificaCallback& Notifica = {});

    static QList<TModeloChecklist> ModelosAtivos(int EmpresaID);
    static int ModeloDaOrdem(const QString& OrdemUUID);
    static QString NomeDoModelo(int ModeloId);
    static bool DefinirModelo(const QString& OrdemUUID, int ModeloId);
    static QList<TPerguntaOrdem> Checklist(const QString& OrdemUUID);
    // Unlike Checklist, this also takes EmpresaID, as does PrimeiraObrigatoriaSemResposta, which
    // checks both lists.
    static QList<TPerguntaOrdem> CamposPersonalizados(const QString& OrdemUUID, int EmpresaID);
    // Responder, ResponderComFoto and PreencherCampo return void, so a failed write cannot be seen
    // by the caller.
    static void Responder(const QString& OrdemUUID, int ItemId, const QString& Resposta);
    static void ResponderComFoto(const QString& OrdemUUID, int ItemId, const QString& Descricao,
                                 const QByteArray& Foto);
    static void PreencherCampo(const QString& OrdemUUID, int CampoId, const QString& Valor);
    static TPendenciaObrigatoria PrimeiraObrigatoriaSemResposta(const QString& OrdemUUID, int EmpresaID);
};
