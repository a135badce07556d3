#pragma once

#include "models/BaseModel.h"
#include "sync/ResumoSincronizacao.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// One step of the synchronisation, record by record: a record that either database refuses for a
// reason of its own is set aside with that reason (sinc_pendencias) and the step goes on with the
// others. Any other failure (a lost connection above all) propagates and ends the step as before.
class TIsolamentoSinc {
public:
    // Direcao: TPendenciasSincModel::Envio or ::Recebimento. Reads the records of the step already
    // waiting: of the technician, for the order tables (empty for the company's own tables).
    TIsolamentoSinc(QString Tabela, QString Direcao, TTipoRegistroSinc Tipo, QString Tecnico,
                    TNotificaCallback Notifica);

    // A download's rows from the server: Selecao + Novos (what changed since the mark), then, for
    // each record still waiting that those did not bring, Selecao + UmPendente (which names it as
    // :uuid), with the same Filtro. Raises on failure.
    TMemTable BaixarComPendentes(const QString& Selecao, const QString& Novos, const QString& UmPendente,
                                 const SqlParams& Filtro) const;

    // Runs the record's writes. True when they went through (the record leaves the waiting list);
    // false when one database refused the record, which now waits with its reason. Descricao names
    // the record for the technician and is asked for only then.
    // Novidade: whether the summary counts the record (a download of a version the device already
    // holds, fetched again within the mark's margin, is written but not counted).
    bool Gravar(const QString& Uuid, const std::function<QString()>& Descricao, const std::function<void()>& Escrita,
                bool Novidade = true);
    // Whether the device holds the row of that table whose key column is Uuid in the server's version
    // Versao, as the local column ColunaVersao keeps it (versao_servidor for the order tables, the
    // server's stamp updated_on for the others). The names are the schema's own.
    static bool VersaoNoDispositivo(const QString& Tabela, const QString& ColunaUuid, const QString& Uuid,
                                    const QString& ColunaVersao, const QVariant& Versao);
    // The record's writes went through outside Gravar (a batch of records in one statement).
    void Gravado(const QString& Uuid, bool Novidade = true);
    // The record needs no write: the other side already holds it as it is.
    void EmDia(const QString& Uuid);
    // Sets a record aside without trying it, for a reason found beforehand.
    void Separar(const QString& Uuid, const QString& Descricao, const QString& Motivo);
    // The step met every record it had to: those that waited and were not met again are gone from
    // their side and wait no more.
    void Concluir();

private:
    const QString FTabela;
    const QString FDirecao;
    const TTipoRegistroSinc FTipo;
    const QString FTecnico;
    const TNotificaCallback FNotifica;
    QSet<QString> FEsperando;
    QSet<QString> FVistos;
};
