#pragma once

#include "common/MsgDlgType.h"
#include "db/DateTimeUtil.h"
#include "db/Exception.h"
#include "db/MemTable.h"
#include "db/SqlParams.h"

#include <QString>
#include <functional>

// Progress (kind 2), failures (kind 1) and refusals (kind 0) of long operations. Empty means absent.
using TNotificaCallback = std::function<void(const QString& Msg, TMsgDlgType Kind)>;

// Calls the callback when the caller gave one.
void Notificar(const TNotificaCallback& Notifica, const QString& Msg, TMsgDlgType Kind);

// "Erro: " + CR LF + message: how models report a database failure.
QString MensagemErro(const QString& message);

// A LIKE pattern that finds TEXT anywhere, with '%', '_' and backslashes typed by the user taken literally;
// statements using it add ESCAPE with a backslash.
QString PadraoBuscaLiteral(const QString& Texto);

// A fresh random GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper case, 38 characters).
QString NovoGUID();
