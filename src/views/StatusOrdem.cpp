/*
 * Turns stored order status codes into screen text and tells which statuses are final. Both
 * functions upper-case their input first, so any stored case matches.
 */
#include "views/StatusOrdem.h"

QString TextoStatusOrdem(const QString& Status)
{
    const QString status = Status.toUpper();
    if (status == QLatin1String("ABERTA"))
        return QStringLiteral("🟢 Aberto");
    if (status == QLatin1String("EM_ANDAMENTO"))
        return QStringLiteral("🟡 Em andamento");
    if (status == QLatin1String("CONCLUIDA"))
        return QStringLiteral("✅ Concluída");
    if (status == QLatin1String("CANCELADA"))
        return QStringLiteral("❌ Cancelada");
    return QStringLiteral("⚠️ Desconhecido");
}

bool StatusOrdemFinal(const QString& Status)
{
    const QString status = Status.toUpper();
    // Only CONCLUIDA and CANCELADA are final. An unknown status counts as not final.
    return status == QLatin1String("CONCLUIDA") || status == QLatin1String("CANCELADA");
}
