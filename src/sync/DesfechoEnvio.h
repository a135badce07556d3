#pragma once

#include "sync/EnvioComVersao.h"

#include <QString>

#include <functional>

// How the summary names what became of a record both sides changed.
struct TTextosDesfecho {
    QString Alterado;         // "OS 42: alterada também no escritório; versão do dispositivo enviada"
    QString Excluido;         // "OS 42: excluída no escritório; alteração guardada no histórico"
    QString Reatribuido = {}; // "OS 42: reatribuída a outro técnico; alteração guardada no histórico"
};

// Takes what the server answered to the device's change: the record is confirmed on the device
// (Confirmar), or, deleted on the server or its order given to another technician, its device
// version goes to the history and it leaves the device. A conflict is named in the run's summary.
// Raises on failure.
void AplicarDesfecho(const TEnvioTabela& Envio, const TRegistroLocal& Registro, const TResultadoEnvio& Resultado,
                     const TTextosDesfecho& Textos, const std::function<void(const TResultadoEnvio&)>& Confirmar);

// The usual confirmation: the local row takes the version and the server's columns in one transaction.
void ConfirmarNoDispositivo(const TTabelaSincronizada& Tabela, const QString& Uuid, const TResultadoEnvio& Resultado);
