#pragma once

#include "db/CamposSincronizados.h"
#include "db/SqlParams.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

// The device's record of the server's version (versao_servidor):
// - null: a record made on the device, not sent yet;
// - kVersaoEnviada: its insert went to the server (the answer may have been lost): the server's
//   version 1, if it holds the record, is the device's own;
// - kVersaoIncerta: the device does not know which version its copy is (a file older than
//   versions, or a copy to fetch again): every column counts as the device's own;
// - 1 and above: the server's version the device last received or wrote.
constexpr qint64 kVersaoEnviada = 0;
constexpr qint64 kVersaoIncerta = -1;

// One record the device changed and has not sent: its values, the server's version they were made
// on, and which columns changed since (with the value each held in that version).
struct TRegistroLocal {
    QString Uuid;
    QVariant Versao;
    QHash<QString, QVariant> Valores;
    QHash<QString, QVariant> Bases; // changed column -> its value in Versao (null when not kept)
};

// What the server holds after the device's change went: its version, and the columns the device
// takes from it (changed only on the server).
struct TResultadoEnvio {
    enum class TDesfecho {
        Gravado,            // the server holds the device's change
        Conflito,           // as Gravado; the server's own value of a column both changed is in the history
        ExcluidoNoServidor, // the record was deleted on the server: the deletion wins
        Reatribuido         // the order belongs to another technician now: the device's change stays out
    };
    TDesfecho Desfecho = TDesfecho::Gravado;
    qint64 Versao = 0;
    QHash<QString, QVariant> DoServidor;
    // The server held a version the device did not know (its file, not compared, may differ).
    bool ServidorMudou = false;
};

// How a table's columns travel: the server-side parameter of a column where the local value will
// not do (a file goes a block at a time), and the insert of a record the server does not hold yet,
// which returns whether it went in (false when the server already holds the record, or a deletion
// of it; absent where the device never inserts).
struct TEnvioTabela {
    const TTabelaSincronizada& Tabela;
    std::function<QVariant(const TRegistroLocal&, const QString& Campo)> Parametro;
    std::function<bool(const TRegistroLocal&)> Inserir;
    // INSERT IGNORE … SELECT of the server's row :uuid in version :versao into its history, with
    // Autoria's parameters (the device and technician that replaced it).
    QString HistoricoDoServidor;
    SqlParams Autoria;
    // Orders: an order the back office marked excluida counts as deleted, and one whose tecnico_uuid
    // is no longer Tecnico is another technician's.
    bool Ordem = false;
    QString Tecnico = {};
};

// Sends the device's change of one record against the server's current version, column by column:
// a column only the device changed is written, one only the server changed is taken back, one both
// changed keeps the device's value and the server's version goes to the history first. Each write
// names the version it replaces, so a change made in between is met in the next round. Raises
// ERegistroRecusado when the server refuses the record and EDatabaseError on any other failure.
TResultadoEnvio EnviarComVersao(const TEnvioTabela& Envio, const TRegistroLocal& Registro);

// A local value of the table's column as the server column's parameter, typed as the server's.
QVariant ValorParaServidor(const TTabelaSincronizada& Tabela, const QString& Coluna, const QVariant& Valor);
// The parameter of a record's column: the table's own, or its local value.
QVariant ParametroDoCampo(const TEnvioTabela& Envio, const TRegistroLocal& Registro, const QString& Coluna);

// Whether two values of a column of that kind are the same (a number read back as text, a
// date-time read from either side).
bool MesmoValor(TTipoCampo Tipo, const QVariant& A, const QVariant& B);

// The server's record of the device's table is gone and a deletion of it is logged.
bool ExcluidoNoServidor(const QString& Tabela, const QString& Uuid);
