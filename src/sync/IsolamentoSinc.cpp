/*
 * Isolates records within one synchronisation step using two sets of uuids. FEsperando is read
 * once, at construction, from the pending list for this table, direction and technician. FVistos
 * collects every uuid met during the step through Gravar, Gravado, EmDia or Separar. A refusal
 * raised by a write is caught and recorded as pending, while any other exception passes through.
 * Concluir must come after every record has been met, because it treats each waiting uuid not seen
 * as gone and resolves it.
 */
#include "sync/IsolamentoSinc.h"

#include "db/RegistroRecusado.h"
#include "db/Tdm.h"
#include "models/PendenciasSincModel.h"

TIsolamentoSinc::TIsolamentoSinc(QString Tabela, QString Direcao, TTipoRegistroSinc Tipo, QString Tecnico,
                                 TNotificaCallback Notifica)
    : FTabela(std::move(Tabela)), FDirecao(std::move(Direcao)), FTipo(Tipo), FTecnico(std::move(Tecnico)),
      FNotifica(std::move(Notifica))
{
    // This is a snapshot: records set aside later in the step do not join FEsperando.
    const QStringList uuids = TPendenciasSincModel::Uuids(FTabela, FDirecao, FTecnico);
    FEsperando = QSet<QString>(uuids.begin(), uuids.end());
}

TMemTable TIsolamentoSinc::BaixarComPendentes(const QString& Selecao, const QString& Novos, const QString& UmPendente,
                                              const SqlParams& Filtro) const
{
    // The download makes one query for the new rows, then one more per waiting record, each
    // binding :uuid on a copy of Filtro.
    TMemTable linhas = dm->conexao_Remota.query(Selecao + Novos, Filtro);
    for (const QString& uuid : FEsperando)
        linhas.append(
            dm->conexao_Remota.query(Selecao + UmPendente, SqlParams(Filtro).set(QStringLiteral("uuid"), uuid)));
    return linhas;
}

bool TIsolamentoSinc::Gravar(const QString& Uuid, const std::function<QString()>& Descricao,
                             const std::function<void()>& Escrita, bool Novidade)
{
    // The record is marked as seen before the write, so Concluir will not resolve it even when the
    // write is refused.
    FVistos.insert(Uuid);
    try {
        Escrita();
    } catch (const ERegistroRecusado& e) {
        Separar(Uuid, Descricao(), e.motivo());
        return false;
    }
    Gravado(Uuid, Novidade);
    return true;
}

void TIsolamentoSinc::Gravado(const QString& Uuid, bool Novidade)
{
    EmDia(Uuid);
    if (!Novidade)
        return;
    // The summary counts the record as sent or received according to the step's direction.
    if (FDirecao == TPendenciasSincModel::Envio)
        TResumoSincronizacao::Enviado(FTipo, Uuid);
    else
        TResumoSincronizacao::Recebido(FTipo, Uuid);
}

void TIsolamentoSinc::EmDia(const QString& Uuid)
{
    FVistos.insert(Uuid);
    // Only records that were waiting when the step began need resolving. No other uuid triggers a
    // database call.
    if (FEsperando.contains(Uuid))
        TPendenciasSincModel::Resolver(FTabela, Uuid, FDirecao, FTecnico);
}

void TIsolamentoSinc::Separar(const QString& Uuid, const QString& Descricao, const QString& Motivo)
{
    FVistos.insert(Uuid);
    TPendenciasSincModel::Registrar(FTabela, Uuid, FDirecao, FTecnico, Descricao, Motivo);
    Notificar(FNotifica, QStringLiteral("Separado para a próxima sincronização: ") + Descricao, mtInformation);
}

void TIsolamentoSinc::Concluir()
{
    // A waiting record that the step never met is resolved, so it stops waiting.
    for (const QString& uuid : std::as_const(FEsperando))
        if (!FVistos.contains(uuid))
            TPendenciasSincModel::Resolver(FTabela, uuid, FDirecao, FTecnico);
}

bool TIsolamentoSinc::VersaoNoDispositivo(const QString& Tabela, const QString& ColunaUuid, const QString& Uuid,
                                          const QString& ColunaVersao, const QVariant& Versao)
{
    // The result is true when at least one local row has that key and that version.
    return dm->conexao
               .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :uuid AND %3 = :versao")
                           .arg(Tabela, ColunaUuid, ColunaVersao),
                       {{QStringLiteral("uuid"), Uuid}, {QStringLiteral("versao"), Versao}})
               .toInt() > 0;
}
