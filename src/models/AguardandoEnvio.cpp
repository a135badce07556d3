/*
 * Turns the pending counts into Portuguese lines, one per kind with a positive count, always in
 * the order orders, items, attachments, answers, clients.
 */
#include "models/AguardandoEnvio.h"

namespace {

// A count of exactly one takes the singular text as it is. Any other count fills %1 of the plural,
// so 3 gives "3 itens não enviados". Zero would also take the plural, which is why each caller
// tests for more than zero first.
QString Linha(int Quantos, const QString& Um, const QString& Varios)
{
    return Quantos == 1 ? Um : Varios.arg(Quantos);
}

} // namespace

QStringList TAguardandoEnvio::Linhas() const
{
    QStringList linhas;
    if (Ordens > 0)
        linhas << Linha(Ordens, QStringLiteral("1 ordem de serviço não enviada"),
                        QStringLiteral("%1 ordens de serviço não enviadas"));
    if (Itens > 0)
        linhas << Linha(Itens, QStringLiteral("1 item não enviado"), QStringLiteral("%1 itens não enviados"));
    if (Anexos > 0)
        linhas << Linha(Anexos, QStringLiteral("1 anexo não enviado"), QStringLiteral("%1 anexos não enviados"));
    if (Respostas > 0)
        linhas << Linha(Respostas, QStringLiteral("1 resposta de checklist ou campo não enviada"),
                        QStringLiteral("%1 respostas de checklist e campos não enviadas"));
    if (Clientes > 0)
        linhas << Linha(Clientes, QStringLiteral("1 cliente não enviado"), QStringLiteral("%1 clientes não enviados"));
    return linhas;
}
