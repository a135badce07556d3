#pragma once

#include "models/BaseModel.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a checklist item or a custom field asks, with the order's answer: stored as text, the kinds'
// encodings being 'sim'/'nao'/'na', a decimal with '.', 'yyyy-MM-dd', the chosen option, and the
// order's attachment's item_uuid for a photo. An empty Resposta is not answered.
struct TPerguntaOrdem {
    int Id = 0;
    QString Texto;
    QString Tipo; // sim_nao, texto, numero, data, lista, foto
    QStringList Opcoes;
    bool Obrigatorio = false;
    QString Resposta;
    bool Respondida() const { return !Resposta.trimmed().isEmpty(); }
};

// The stored answer as the technician reads it: "Sim", "Não", "N/A", a date as dd/MM/yyyy, a number
// with a decimal comma, "Foto anexada"; empty when not answered.
QString TextoDaResposta(const TPerguntaOrdem& Pergunta);

// The first required question of an order left without an answer.
struct TPendenciaObrigatoria {
    bool DoChecklist = false; // else a custom field
    int Id = 0;
    QString Texto;
};

// An order's checklist (the template it carries) and its custom fields, answered on the device.
// Reads raise EDatabaseError on failure; writes mark the record for the next synchronisation.
class TChecklistOrdemModel {
public:
    // The template the order carries; 0 when none.
    static int ModeloDaOrdem(const QString& OrdemUUID);
    static QString NomeDoModelo(int ModeloId);
    // Gives the order a template when it has none (the back office's choice is never replaced).
    // False when the order already carries one.
    static bool DefinirModelo(const QString& OrdemUUID, int ModeloId);
    // The items of the order's template in their order: the active ones, and any other the order
    // answered.
    static QList<TPerguntaOrdem> Checklist(const QString& OrdemUUID);
    // The company's custom fields: the active ones, and any other the order holds a value for.
    static QList<TPerguntaOrdem> CamposPersonalizados(const QString& OrdemUUID, int EmpresaID);
    // Stores the answer (empty: none) of a checklist item or a custom field.
    static void Responder(const QString& OrdemUUID, int ItemId, const QString& Resposta);
    // A photo answer: the picture becomes the order's attachment (a photo described by the item's
    // text) and the answer names it, both or neither.
    static void ResponderComFoto(const QString& OrdemUUID, int ItemId, const QString& Descricao,
                                 const QByteArray& Foto);
    static void PreencherCampo(const QString& OrdemUUID, int CampoId, const QString& Valor);
    // The first required checklist item, then custom field, the order leaves unanswered; Id 0 when
    // none.
    static TPendenciaObrigatoria PrimeiraObrigatoriaSemResposta(const QString& OrdemUUID, int EmpresaID);
};
