#pragma once

#include "sync/EnvioComVersao.h"

#include <QString>

// Why a version left its table, as the history's motivo column keeps it.
namespace MotivoHistorico {
inline const QString Substituida = QStringLiteral("substituida");
inline const QString Excluida = QStringLiteral("excluida");
inline const QString Reatribuida = QStringLiteral("reatribuida");
} // namespace MotivoHistorico

// What the summary says of an order or record both sides changed, after its label ("OS 42").
namespace DesfechoConflito {
inline const QString ExcluidaNoEscritorio = QStringLiteral(": excluída no escritório; alteração guardada no histórico");
inline const QString ExcluidoNoEscritorio = QStringLiteral(": excluído no escritório; alteração guardada no histórico");
inline const QString Reatribuida = QStringLiteral(": reatribuída a outro técnico; alteração guardada no histórico");
inline const QString AlteradaNoEscritorio =
    QStringLiteral(": alterada também no escritório; versão do dispositivo enviada");
inline const QString AlteradoNoEscritorio =
    QStringLiteral(": alterado também no escritório; versão do dispositivo enviada");
} // namespace DesfechoConflito

// Who replaced a version, as the history's statements name it: the device (:dispositivo, empty when
// unknown) and the technician (:tecnico).
SqlParams AutoriaSinc(const QString& DispKey, const QString& Tecnico);

// The statement that copies the server's row :uuid in version :versao into its history, naming
// the device (:dispositivo) and technician (:tecnico) that replaced it.
QString ComandoHistoricoDoServidor(const TTabelaSincronizada& Tabela, const QString& Motivo);

// The device's own version of a record that will never reach the server's table (deleted there,
// or its order given to another technician) goes to the server's history instead. Registro's
// values hold the table's fixed columns too. Raises on failure.
void GuardarVersaoDoDispositivo(const TEnvioTabela& Envio, const TRegistroLocal& Registro, const QString& Motivo);
