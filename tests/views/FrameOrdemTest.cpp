// The order card: what it shows of an order and what its buttons carry.
#include "ui/GuiTestSupport.h"

#include "ui/TvkButton.h"
#include "views/CardTags.h"
#include "views/FrameOrdem.h"

#include <QLabel>

namespace {

using FrameOrdemTest = GuiTest;

// Millisecond timestamps as the cases write them; text in any other shape gives an invalid
// QDateTime.
QDateTime Em(const char* texto)
{
    return QDateTime::fromString(QString::fromLatin1(texto), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

} // namespace

TEST_F(FrameOrdemTest, ShowsTheOrderAndItsButtonsCarryIt)
{
    TFrameOrdem card;
    // Of the three timestamps, lblData shows the second as a date only (04/03/2025), and
    // lblUpdatedOn shows the third to the minute, dropping its 59 seconds.
    card.SetOrdemInfo(57, 1, QStringLiteral("{ABC-57}"), QStringLiteral("Hotel Serra Azul"),
                      QStringLiteral("em_andamento"), Em("2025-03-05 10:00:00.000"), Em("2025-03-04 09:15:00.000"),
                      Em("2025-03-05 17:42:59.000"));
    EXPECT_EQ(card.OrdemID(), 57);
    EXPECT_EQ(card.OrdemUUID(), "{ABC-57}");
    EXPECT_EQ(card.OrdemCliente(), "Hotel Serra Azul");
    EXPECT_EQ(card.OrdemStatus(), "em_andamento");
    EXPECT_EQ(card.lblCliente->text(), "Hotel Serra Azul");
    EXPECT_EQ(card.lblData->text(), "04/03/2025");
    EXPECT_EQ(card.lblStatus->text(), "🟡 Em andamento");
    EXPECT_EQ(card.lblUpdatedOn->text(), "05/03/2025 17:42");
    EXPECT_EQ(card.lblSyncStatus->text(), "🟢 Enviado");
    // Both buttons carry the id in their tag and the uuid in their text tag, so either can look
    // the order up.
    for (TTvkButton* botao : {card.btnEditar, card.btnDetalhes}) {
        EXPECT_EQ(Tag(botao), 57);
        EXPECT_EQ(TagString(botao), "{ABC-57}");
    }
    EXPECT_EQ(card.btnEditar->text(), "✏️ Editar");
    EXPECT_EQ(card.btnDetalhes->text(), "📄 Detalhes");
    // The card has a fixed height whatever it shows.
    EXPECT_EQ(card.height(), 178);
}

TEST_F(FrameOrdemTest, StatusTexts)
{
    // Status is matched without regard to case ("ABERTA", "aberta"); unknown or empty text gives
    // "Desconhecido".
    const struct {
        const char* status;
        QString texto;
    } casos[] = {
        {"ABERTA", QStringLiteral("🟢 Aberto")},
        {"aberta", QStringLiteral("🟢 Aberto")},
        {"EM_ANDAMENTO", QStringLiteral("🟡 Em andamento")},
        {"CONCLUIDA", QStringLiteral("✅ Concluída")},
        {"Cancelada", QStringLiteral("❌ Cancelada")},
        {"FECHADA", QStringLiteral("⚠️ Desconhecido")},
        {"", QStringLiteral("⚠️ Desconhecido")},
    };
    TFrameOrdem card;
    for (const auto& c : casos) {
        // Every other field is left empty; only the status label is checked.
        card.SetOrdemInfo(1, 0, {}, {}, QString::fromLatin1(c.status), {}, {}, {});
        EXPECT_EQ(card.lblStatus->text(), c.texto) << c.status;
    }
}

TEST_F(FrameOrdemTest, SyncTextTellsPendingSentAndChanged)
{
    const struct {
        int indicSync;
        const char* criada;
        const char* alterada;
        const char* texto;
    } casos[] = {
        {0, "2025-03-04 09:15:00.000", "2025-03-04 09:15:00.000", "🟡 Pendente"},
        {0, "2025-03-04 09:15:00.000", "2025-03-04 09:15:00.001", "🟡 Pendente"}, // within the tolerance
        {0, "2025-03-04 09:15:00.000", "2025-03-04 09:15:01.000", "🔴 Alterado"},
        {1, "2025-03-04 09:15:00.000", "2025-03-04 09:15:00.000", "🟢 Enviado"},
        {1, "2025-03-04 09:15:00.000", "2025-03-06 11:00:00.000", "🟢 Enviado"},
        {2, "2025-03-04 09:15:00.000", "2025-03-06 11:00:00.000", "🟢 Enviado"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoSincronizacao(c.indicSync, Em(c.criada), Em(c.alterada)), QString::fromUtf8(c.texto))
            << c.indicSync << " " << c.alterada;
}
