#pragma once

#include "db/CamposSincronizados.h"
#include "db/SqlParams.h"
#include "models/BaseModel.h"
#include "sync/ResumoSincronizacao.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>

class TIsolamentoSinc;
class TMemTable;

// One table's download, described: the loop every download runs (fetch what changed since the mark
// and what waits, progress, the version check, the isolated write) is BaixarTabela's; a table says
// only what differs.
struct TBaixaTabela {
    // The waiting list's table and kind, and the technician for the order tables (empty for the
    // company's own tables).
    QString Tabela;
    TTipoRegistroSinc Tipo;
    QString Tecnico;
    // What TIsolamentoSinc::BaixarComPendentes asks the server.
    QString Selecao;
    QString Novos;
    QString UmPendente;
    SqlParams Filtro;
    // The server's column that keys the record.
    QString ColunaUuid;
    // The progress line for row Linha (from 0) of Total.
    std::function<QString(const TMemTable&, int Linha, int Total)> Progresso = {};
    // How the waiting list names the record.
    std::function<QString(const TMemTable&, int Linha)> Rotulo = {};
    // The local table and columns that tell whether the device holds the server's version already
    // (fetched again within the mark's margin: written, not counted). Empty: every record counts.
    QString TabelaLocal = {};
    QString VersaoLocal = {};
    QString VersaoServidor = {};
    // Before the write: true when the record needs none here (skipped, set aside or up to date in
    // Isolamento). Empty: every record is written.
    std::function<bool(const TMemTable&, int Linha, TIsolamentoSinc& Isolamento)> Desviar = {};
    // The record's writes on the device. Raises ERegistroRecusado when the device refuses it.
    std::function<void(const TMemTable&, int Linha)> Gravar = {};
    // Whether the local writes are committed a group of records at a time (false: each record's
    // writes commit on their own, as a file received in blocks does).
    bool EmGrupos = true;
    // Whether a failure to fetch the rows is reported to Notifica, as a failure on a row is; else it
    // reaches the caller, and the run ends with its general error.
    bool AvisarFalhaDaConsulta = false;
    // The text of a failure reported (Linha is -1 when the fetch failed). Empty: the models' usual
    // "Erro:" text.
    std::function<QString(const TMemTable&, int Linha, const std::exception&)> Falha = {};
};

// Runs the download: each record is written on its own, a record refused waits with its reason and
// the others go on. False, the failure reported to
// Notifica, when anything else failed.
bool BaixarTabela(const TBaixaTabela& Baixa, const TNotificaCallback& Notifica);

// An order's child table (items, attachments), Colunas of its rows as "f": the rows of the
// company's orders the technician holds (not deleted), changed since Marca or whose order changed
// since (reassigned to the technician, or new to the device) however old the row itself, and those
// waiting. Progress names each row by its description.
TBaixaTabela BaixaDosFilhos(const TTabelaSincronizada& Tabela, TTipoRegistroSinc Tipo, const QString& Colunas,
                            int EmpresaID, const QString& Tecnico, const QDateTime& Marca);

// An item's or attachment's Desviar: one the technician deleted, the deletion not on the server
// yet, does not come back; one whose order is not on the device waits for it in the list.
bool DesviarFilhoDaOrdem(const TTabelaSincronizada& Tabela, const QString& Uuid, const QString& OrdemUuid,
                         const std::function<QString()>& Rotulo, TIsolamentoSinc& Isolamento);
