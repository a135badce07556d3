#include "models/BaseModel.h"

#include <QUuid>

void Notificar(const TNotificaCallback& Notifica, const QString& Msg, TMsgDlgType Kind)
{
    if (Notifica)
        Notifica(Msg, Kind);
}

QString MensagemErro(const QString& message)
{
    return QStringLiteral("Erro: \r\n") + message;
}

QString NovoGUID()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
