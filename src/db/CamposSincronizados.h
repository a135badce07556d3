#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The columns of the order tables that the device may change and the synchronisation merges one by
// one: where both sides changed one record, a column only one side changed keeps that side's value.
enum class TTipoCampo { Texto, Numero, DataHora, Bytes };

struct TCampoSincronizado {
    QString Nome;
    TTipoCampo Tipo;
    // Whether the device keeps the value it last received when it first changes the column; a
    // file does not (an attachment's bytes would be copied at every edit of its description).
    bool GuardaBase = true;
};

struct TTabelaSincronizada {
    QString Nome;  // the same on the device and on the server
    QString Chave; // the record's UUID column
    QList<TCampoSincronizado> Campos;
    // Columns set when the record is made, kept with each of its versions in the history.
    QStringList Fixos;
    // Columns that name the record as well as its UUID does (an order's answer to one checklist
    // item): two devices that made it each under a UUID of their own meet on these, and the
    // server's UUID is taken. Empty: the UUID alone.
    QStringList ChaveNatural = {};
    // The server's table of the record's replaced and deleted versions.
    QString Historico() const { return Nome + QStringLiteral("_historico"); }
};

const TTabelaSincronizada& TabelaOrdens();
const TTabelaSincronizada& TabelaItens();
const TTabelaSincronizada& TabelaAnexos();
const TTabelaSincronizada& TabelaRespostasChecklist();
const TTabelaSincronizada& TabelaValoresCampos();
// The tables of an order's children, in the order a run sends and receives them.
const QList<const TTabelaSincronizada*>& TabelasFilhasDaOrdem();
const QList<const TTabelaSincronizada*>& TabelasSincronizadas();

// The local triggers that note, for a record changed on the device and not yet sent, which of its
// columns changed and the value each held before (table sinc_alteracoes); and that forget the
// notes of a record deleted on the device. One statement a line, each ending in ';'.
QStringList ScriptGatilhosAlteracoes();
