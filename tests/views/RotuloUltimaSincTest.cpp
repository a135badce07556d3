// The home's line about the last run, in the device's local time: today, yesterday on the local
// calendar (though the same day in UTC), an older date, a run that did not finish, and none yet.
#include "support/RelogioFixo.h"

#include "models/UltimaSincronizacaoModel.h"
#include "views/RotuloUltimaSinc.h"

#include <gtest/gtest.h>

TEST(RotuloUltimaSinc, TellsWhenTheLastRunWasAndHowItEnded)
{
    const QDateTime agora(QDate(2026, 12, 12), QTime(17, 32), Qt::UTC); // 14:32 in São Paulo
    const RelogioFixo relogio("America/Sao_Paulo", agora);
    struct Caso {
        QDateTime quandoUtc;
        bool concluida;
        int enviadas;
        int recebidas;
        QString esperado;
    };
    const Caso casos[] = {
        {agora, true, 3, 12, QStringLiteral("Última sincronização: hoje às 14:32 — 3 ordens enviadas, 12 recebidas")},
        {QDateTime(QDate(2026, 12, 12), QTime(2, 10), Qt::UTC), true, 1, 1,
         QStringLiteral("Última sincronização: ontem às 23:10 — 1 ordem enviada, 1 recebida")},
        {QDateTime(QDate(2026, 12, 3), QTime(21, 40), Qt::UTC), true, 0, 0,
         QStringLiteral("Última sincronização: 03/12/2026 às 18:40 — 0 ordens enviadas, 0 recebidas")},
        {agora.addSecs(-60), false, 2, 5, QStringLiteral("Última sincronização: hoje às 14:31 — não terminou")},
    };
    for (const Caso& c : casos) {
        const TUltimaSincronizacao execucao{c.quandoUtc, c.concluida, c.enviadas, c.recebidas};
        EXPECT_EQ(TRotuloUltimaSinc::Texto(&execucao, agora), c.esperado);
    }
    EXPECT_EQ(TRotuloUltimaSinc::Texto(nullptr, agora), QStringLiteral("Última sincronização: nunca"));
}
