/*
 * Builds the upload and download of two per-order child tables, checklist answers and custom field
 * values, from one description of where they differ. Respostas and ValoresCampos each keep that
 * description in a function-local static, so the references the callbacks capture stay valid for
 * the whole program. EnvioDe turns a description into the columns to send and the labels. Baixar
 * fills a TBaixaTabela with callbacks for progress, labels, setting rows aside and writing, then
 * runs it through BaixarTabela. The four public functions only choose the description.
 */
#include "sync/RespostasSinc.h"

#include "db/Tdm.h"
#include "sync/AlteracoesLocais.h"
#include "sync/BaixaSinc.h"
#include "sync/ChaveNatural.h"
#include "sync/RotulosSinc.h"

#include <functional>

namespace {

// What the two tables differ in: the column naming the checklist item (custom field), the column of
// the answer (value), how a record is named, and the progress line's text.
struct TRespostaDaOrdem {
    const TTabelaSincronizada& Tabela;
    QString ColunaId;
    QString ColunaValor;
    // Takes the item (field) id and the order's uuid, in the same way RotuloResposta and
    // RotuloValorCampo take them.
    std::function<QString(int Id, const QString& OrdemUuid)> Rotulo;
    QString Enviando;
    QString Recebendo;
};

const TRespostaDaOrdem& Respostas()
{
    // Built once, on the first call. The lambdas below capture R by reference and rely on it
    // outliving them.
    static const TRespostaDaOrdem r{TabelaRespostasChecklist(),
                                    QStringLiteral("item_id"),
                                    QStringLiteral("resposta"),
                                    RotuloResposta,
                                    QStringLiteral("Enviando resposta do checklist "),
                                    QStringLiteral("Recebendo resposta do checklist ")};
    return r;
}

const TRespostaDaOrdem& ValoresCampos()
{
    static const TRespostaDaOrdem r{TabelaValoresCampos(),
                                    QStringLiteral("campo_id"),
                                    QStringLiteral("valor"),
                                    RotuloValorCampo,
                                    QStringLiteral("Enviando campo personalizado "),
                                    QStringLiteral("Recebendo campo personalizado ")};
    return r;
}

TEnvioDeFilhos EnvioDe(const TRespostaDaOrdem& R)
{
    const auto rotulo = [&R](const TRegistroLocal& r) {
        // The id column is read as an int, so an id that does not convert gives 0.
        return R.Rotulo(r.Valores.value(R.ColunaId).toInt(), r.Valores.value(QStringLiteral("ordem_uuid")).toString());
    };
    // The columns sent are the key, ordem_uuid, the id, the value and created_on. updated_on and
    // the sync columns are not among them.
    return {R.Tabela,
            TTipoRegistroSinc::Resposta,
            {R.Tabela.Chave, QStringLiteral("ordem_uuid"), R.ColunaId, R.ColunaValor, QStringLiteral("created_on")},
            rotulo,
            [&R](const TRegistroLocal& r) { return R.Enviando + r.Valores.value(R.ColunaId).toString(); }};
}

bool Baixar(const TRespostaDaOrdem& R, int EmpresaID, const QString& TecnicoUUID, const QDateTime& Marca,
            const TNotificaCallback& Notifica)
{
    const TTabelaSincronizada& tabela = R.Tabela;
    TBaixaTabela baixa = BaixaDosFilhos(tabela, TTipoRegistroSinc::Resposta, QStringLiteral("f.*"), EmpresaID,
                                        TecnicoUUID, Marca);
    // Progress names the id as text: item_id 7 reads "Recebendo resposta do checklist 7".
    baixa.Progresso = [&R](const TMemTable& t, int i, int) { return R.Recebendo + t.asString(i, R.ColunaId); };
    baixa.Rotulo = [&R](const TMemTable& t, int i) {
        return R.Rotulo(t.asInteger(i, R.ColunaId), t.asString(i, QStringLiteral("ordem_uuid")));
    };
    baixa.TabelaLocal = tabela.Nome;
    baixa.VersaoLocal = QStringLiteral("versao_servidor");
    baixa.VersaoServidor = QStringLiteral("versao");
    // True sets the row aside. DesviarFilhoDaOrdem is asked first, and ConciliarChaveNatural only
    // when it declines; the label is built only if it is needed. The lambda captures the local
    // baixa by reference, so it is valid only while BaixarTabela below runs.
    baixa.Desviar = [&baixa, &tabela](const TMemTable& t, int i, TIsolamentoSinc& isolamento) {
        return DesviarFilhoDaOrdem(
                   tabela, t.asString(i, tabela.Chave), t.asString(i, QStringLiteral("ordem_uuid")),
                   [&] { return baixa.Rotulo(t, i); }, isolamento) ||
               ConciliarChaveNatural(tabela, t, i);
    };
    // A change of the device's own waiting to be sent is not overwritten: it is merged when it goes.
    const QString gravar =
        QStringLiteral("INSERT INTO %1 (%2, ordem_uuid, %3, %4, created_on, updated_on, Indic_Sync, versao_servidor) "
                       "VALUES (:uuid, :ordem_uuid, :id, :valor, :created_on, :updated_on, 1, :versao) "
                       "ON CONFLICT(%2) DO UPDATE SET %4 = :valor, updated_on = :updated_on, Indic_Sync = 1, "
                       "versao_servidor = :versao WHERE IFNULL(%1.Indic_Sync, 1) <> 0")
            .arg(tabela.Nome, tabela.Chave, R.ColunaId, R.ColunaValor);
    // A new key takes every column from the server. On an existing key only the value, updated_on
    // and the version change, and ordem_uuid, the id and created_on stay. Nothing changes when the
    // local Indic_Sync is 0; a NULL counts as 1. The SQL text is captured by value.
    baixa.Gravar = [&R, &tabela, gravar](const TMemTable& t, int i) {
        dm->conexao.exec(gravar, {{QStringLiteral("uuid"), t.value(i, tabela.Chave)},
                                  {QStringLiteral("ordem_uuid"), t.value(i, QStringLiteral("ordem_uuid"))},
                                  {QStringLiteral("id"), t.value(i, R.ColunaId)},
                                  {QStringLiteral("valor"), t.value(i, R.ColunaValor)},
                                  {QStringLiteral("created_on"), t.value(i, QStringLiteral("created_on"))},
                                  {QStringLiteral("updated_on"), t.value(i, QStringLiteral("updated_on"))},
                                  {QStringLiteral("versao"), t.value(i, QStringLiteral("versao"))}});
    };
    return BaixarTabela(baixa, Notifica);
}

} // namespace

TEnvioDeFilhos EnvioDeRespostas()
{
    return EnvioDe(Respostas());
}

TEnvioDeFilhos EnvioDeValoresCampos()
{
    return EnvioDe(ValoresCampos());
}

bool BaixarRespostas(int EmpresaID, const QString& TecnicoUUID, const QDateTime& Marca,
                     const TNotificaCallback& Notifica)
{
    return Baixar(Respostas(), EmpresaID, TecnicoUUID, Marca, Notifica);
}

bool BaixarValoresCampos(int EmpresaID, const QString& TecnicoUUID, const QDateTime& Marca,
                         const TNotificaCallback& Notifica)
{
    return Baixar(ValoresCampos(), EmpresaID, TecnicoUUID, Marca, Notifica);
}
