/*
 * Small helpers shared by the models: calling an optional callback, building error text, making
 * literal LIKE patterns and making new GUIDs.
 */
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

QString PadraoBuscaLiteral(const QString& Texto)
{
    QString escaped = Texto;
    // Backslashes are doubled first; done later, this would also double the escapes added for '%'
    // and '_'.
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    escaped.replace(QLatin1String("%"), QLatin1String("\\%"));
    escaped.replace(QLatin1String("_"), QLatin1String("\\_"));
    return QStringLiteral("%") + escaped + QStringLiteral("%");
}

QString NovoGUID()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
