// Checklists and custom fields between devices and the central database: the company's templates
// arrive, answers made offline on two devices and in the back office converge, refusals wait.
#include "ItensAnexosFixture.h"

#include "controllers/ChecklistController.h"
#include "controllers/OrdemServicoController.h"
#include "db/DateTimeUtil.h"

#include <gtest/gtest.h>

namespace {

// The company every row and call of the checklist tests uses; the rows seeded under company 2 are
// the ones that must never reach a device.
constexpr int kEmpresa = 1;
// Technician and order identifiers shared by the server row inserted in SetUp and by every
// controller call, so the order fetched in SetUp is the one the tests answer.
const QString kTecnico = QStringLiteral("{TEC-1}");
const QString kOrdem = QStringLiteral("{ORDEM-CK}");

// Before each test, the server is seeded and then each Dispositivo in the loop fetches the
// templates and the order. Every test therefore starts with both holding the same checklist and no
// answers.
class ChecklistSyncTest : public DoisDispositivosTest {
protected:
    void SetUp() override
    {
        // When the base setup skipped the test there is nothing to seed into, so return before
        // touching the server.
        DoisDispositivosTest::SetUp();
        if (IsSkipped())
            return;
        // Company 1's template with three items (the second inactive) and a list field; company 2's
        // own template and field, which no device of company 1 may see.
        for (const char* sql : {
                 "INSERT INTO checklist_modelo (id, empresa_id, nome) VALUES (10, 1, 'Preventiva'), (20, 2, 'Outra')",
                 "INSERT INTO checklist_itens (id, empresa_id, modelo_id, posicao, descricao, tipo, obrigatorio, ativo) "
                 "VALUES (101, 1, 10, 1, 'Porta veda', 'sim_nao', 1, 1), (102, 1, 10, 2, 'Antigo', 'texto', 0, 0), "
                 "(103, 1, 10, 3, 'Temperatura (°C)', 'numero', 1, 1), (201, 2, 20, 1, 'Alheio', 'texto', 0, 1)",
                 "INSERT INTO campos_personalizados (id, empresa_id, nome, tipo, opcoes, obrigatorio, posicao) VALUES "
                 "(1, 1, 'Gás refrigerante', 'lista', 'R-22\nR-410A', 1, 1), (2, 2, 'Alheio', 'texto', NULL, 0, 1)",
             })
            servidor->admin().exec(QString::fromUtf8(sql));
        // The order must exist before the UPDATE. That statement has no WHERE, so it ties every
        // order then on the server to template 10.
        InserirOrdemServidor(servidor->admin(), kOrdem, kEmpresa, kTecnico);
        servidor->admin().exec(QStringLiteral("UPDATE ordem_servico SET checklist_modelo_id = 10"));
        // b runs first and a last, so a is the one left in use. The test bodies rely on this:
        // their first calls, made before any usar(), are meant for a.
        for (Dispositivo* d : {b.get(), a.get()}) {
            d->usar();
            // A zero mark fetches every row rather than only those changed after a date. ASSERT
            // ends SetUp at the first failed fetch.
            ASSERT_TRUE(TChecklistController::SincronizarModelos(kEmpresa, ZeroDateTime(), avisos.callback()));
            ASSERT_TRUE(TOrdemServicoController::Sincronizar(kEmpresa, kTecnico, ZeroDateTime(), avisos.callback()));
        }
    }
    // Both helpers report through avisos, so the notices of every run in a test build up in one
    // list.
    bool Enviar() { return TChecklistController::EnviarRespostas(kTecnico, QStringLiteral("{DISP}"), avisos.callback()); }
    bool Receber()
    {
        // A zero mark asks for all of the order's answers each time, so a repeated receive also
        // sees the back office's later edits.
        return TChecklistController::ReceberRespostas(kEmpresa, kTecnico, ZeroDateTime(), avisos.callback());
    }
    // item -> answer, as one side holds them.
    QMap<int, QString> Respostas(TDbConnection& conexao)
    {
        const TMemTable t =
            conexao.query(QStringLiteral("SELECT item_id, resposta FROM checklist_resposta WHERE ordem_uuid = :o"),
                          {{QStringLiteral("o"), kOrdem}});
        QMap<int, QString> r;
        for (int i = 0; i < t.rowCount(); ++i)
            r.insert(t.asInteger(i, QStringLiteral("item_id")), t.asString(i, QStringLiteral("resposta")));
        return r;
    }
    int Pendentes()
    {
        // Sums unsent answers, unsent field values and deferred rows in sinc_pendencias on the
        // device now in use. Zero means it has nothing left to send or retry.
        return NoDispositivo(QStringLiteral("SELECT (SELECT COUNT(*) FROM checklist_resposta WHERE Indic_Sync = 0) + "
                                            "(SELECT COUNT(*) FROM ordem_campos_valor WHERE Indic_Sync = 0) + "
                                            "(SELECT COUNT(*) FROM sinc_pendencias)"))
            .toInt();
    }
    Notificacoes avisos;
};

TEST_F(ChecklistSyncTest, TheCompanysTemplatesAndFieldsArriveInTheirOrderAndNoOtherCompanys)
{
    // Only active items of template 10 arrive, in posicao order: 101 then 103. Item 102 is dropped
    // because it is inactive and unanswered.
    const QList<TPerguntaOrdem> checklist = TChecklistController::Checklist(kOrdem);
    ASSERT_EQ(checklist.size(), 2) << "the inactive item is left out while unanswered";
    EXPECT_EQ(checklist.at(0).Texto, QStringLiteral("Porta veda"));
    EXPECT_EQ(checklist.at(0).Tipo, QStringLiteral("sim_nao"));
    EXPECT_TRUE(checklist.at(0).Obrigatorio);
    EXPECT_EQ(checklist.at(1).Texto, QStringLiteral("Temperatura (°C)"));
    EXPECT_EQ(TChecklistController::NomeDoModelo(TChecklistController::ModeloDaOrdem(kOrdem)),
              QStringLiteral("Preventiva"));

    const QList<TPerguntaOrdem> campos = TChecklistController::CamposPersonalizados(kOrdem, kEmpresa);
    ASSERT_EQ(campos.size(), 1);
    // The options are stored on the server as one newline-separated string and come back split,
    // one entry per line.
    EXPECT_EQ(campos.at(0).Opcoes, (QStringList{"R-22", "R-410A"}));
    // Item 201 and template 20 belong to company 2. They must not be stored on the device, not
    // even hidden, so only template 10 remains.
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM checklist_itens WHERE id = 201")).toInt(), 0);
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM checklist_modelo")).toInt(), 1);
    EXPECT_TRUE(avisos.textos(mtError).isEmpty()) << avisos.textos(mtError).join(QLatin1Char('\n')).toStdString();
}

TEST_F(ChecklistSyncTest, AnswersMadeOfflineOnTwoDevicesAndInTheBackOfficeConverge)
{
    // Both devices answer the same item, each under a UUID of its own; each also answers alone.
    TChecklistController::Responder(kOrdem, 101, QStringLiteral("sim"));
    // Still on a from SetUp: a answers 101 and fills field 1. Then b answers 101 differently and,
    // alone, answers 103.
    TChecklistController::PreencherCampo(kOrdem, 1, QStringLiteral("R-22"));
    b->usar();
    TChecklistController::Responder(kOrdem, 101, QStringLiteral("nao"));
    TChecklistController::Responder(kOrdem, 103, QStringLiteral("4.5"));

    // a sends before b, so b's 'nao' for 101 is the later value on the server and replaces a's
    // 'sim'.
    a->usar();
    ASSERT_TRUE(Enviar());
    b->usar();
    ASSERT_TRUE(Enviar());
    // The back office corrects the temperature meanwhile.
    servidor->admin().exec(QStringLiteral("UPDATE checklist_resposta SET resposta = '5' WHERE item_id = 103"));

    // Each pass sends, then receives. a runs again at the end so that it also picks up whatever b
    // sent during its own pass; after that, both must match the server.
    for (Dispositivo* d : {a.get(), b.get(), a.get()}) {
        d->usar();
        ASSERT_TRUE(Enviar());
        ASSERT_TRUE(Receber());
    }
    // Item 101 ends as b's later 'nao', and item 103 as the back office's '5' rather than b's
    // '4.5'.
    const QMap<int, QString> esperado{{101, "nao"}, {103, "5"}};
    EXPECT_EQ(Respostas(servidor->admin()), esperado);
    for (Dispositivo* d : {a.get(), b.get()}) {
        d->usar();
        EXPECT_EQ(Respostas(dm->conexao), esperado);
        EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT valor FROM ordem_campos_valor")).toString(), "R-22");
        EXPECT_EQ(Pendentes(), 0);
        EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT resposta_uuid FROM checklist_resposta WHERE item_id = 101")),
                  NoServidor(QStringLiteral("SELECT resposta_uuid FROM checklist_resposta WHERE item_id = 101")))
            << "the devices take the server's UUID of an answer both made";
    }
    // The replaced answer of the first device is kept, not lost.
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM checklist_resposta_historico WHERE item_id = 101 AND "
                                        "resposta = 'sim'"))
                  .toInt(),
              1);
    // Only a filled field 1, so the server holds one value for it.
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_campos_valor")).toInt(), 1);
}

TEST_F(ChecklistSyncTest, ARequiredQuestionLeftUnansweredIsNamedUntilAnswered)
{
    // With nothing answered yet, the first required question is checklist item 101.
    TPendenciaObrigatoria falta = TChecklistController::PrimeiraObrigatoriaSemResposta(kOrdem, kEmpresa);
    EXPECT_TRUE(falta.DoChecklist);
    EXPECT_EQ(falta.Texto, QStringLiteral("Porta veda"));

    // 'na' counts as an answer for 101, but two spaces for 103 do not, so 103 is named next.
    TChecklistController::Responder(kOrdem, 101, QStringLiteral("na"));
    TChecklistController::Responder(kOrdem, 103, QStringLiteral("  "));
    falta = TChecklistController::PrimeiraObrigatoriaSemResposta(kOrdem, kEmpresa);
    EXPECT_EQ(falta.Id, 103) << "a blank answer is no answer";

    // With both required items answered, the next one named is the required list field 1, and
    // DoChecklist is false.
    TChecklistController::Responder(kOrdem, 103, QStringLiteral("-18"));
    falta = TChecklistController::PrimeiraObrigatoriaSemResposta(kOrdem, kEmpresa);
    EXPECT_FALSE(falta.DoChecklist);
    EXPECT_EQ(falta.Texto, QStringLiteral("Gás refrigerante"));

    TChecklistController::PreencherCampo(kOrdem, 1, QStringLiteral("R-410A"));
    // Id 0 means no required question is left.
    EXPECT_EQ(TChecklistController::PrimeiraObrigatoriaSemResposta(kOrdem, kEmpresa).Id, 0);

    // Changed again and again before a run, each change is kept (the notes of changed fields too).
    for (const char* valor : {"R-22", "R-410A", "R-22"})
        TChecklistController::PreencherCampo(kOrdem, 1, QString::fromLatin1(valor));
    // After three changes in a row, the stored value is the last one set.
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT valor FROM ordem_campos_valor")).toString(), "R-22");
}

TEST_F(ChecklistSyncTest, AnAnswerForAnItemNotOnTheDeviceWaitsWithoutHoldingUpTheOthers)
{
    // The back office adds an item to the template and answers it, and answers another; the device
    // has not fetched the new item yet.
    servidor->admin().exec(
        QStringLiteral("INSERT INTO checklist_itens (id, empresa_id, modelo_id, posicao, descricao, tipo) VALUES "
                       "(104, 1, 10, 4, 'Dreno livre', 'sim_nao')"));
    // The back office answers the new item 104 and the existing item 101. The device knows 101 but
    // has not fetched 104.
    servidor->admin().exec(QStringLiteral("INSERT INTO checklist_resposta (ordem_uuid, item_id, resposta) VALUES "
                                          "(:o, 104, 'sim'), (:o, 101, 'nao')"),
                           {{QStringLiteral("o"), kOrdem}});
    // The receive must still succeed: 101 is stored, and the answer for 104 is parked as one
    // sinc_pendencias row instead of failing the run.
    ASSERT_TRUE(Receber());
    EXPECT_EQ(Respostas(dm->conexao), (QMap<int, QString>{{101, "nao"}}));
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM sinc_pendencias WHERE tabela = 'checklist_resposta'"))
                  .toInt(),
              1);

    // Once the template is fetched again, item 104 exists locally. The next receive then applies
    // the parked answer and clears its pending row, so Pendentes returns to zero.
    ASSERT_TRUE(TChecklistController::SincronizarModelos(kEmpresa, ZeroDateTime(), avisos.callback()));
    ASSERT_TRUE(Receber());
    EXPECT_EQ(Respostas(dm->conexao), (QMap<int, QString>{{101, "nao"}, {104, "sim"}}));
    EXPECT_EQ(Pendentes(), 0);
}

TEST_F(ChecklistSyncTest, AnAnswerTheBackOfficeDeletesLeavesTheDeviceAndIsNotSentBack)
{
    // Answered and sent, so the server holds the row before the back office deletes it.
    TChecklistController::Responder(kOrdem, 101, QStringLiteral("sim"));
    ASSERT_TRUE(Enviar());
    servidor->admin().exec(QStringLiteral("DELETE FROM checklist_resposta"));
    // Deletions arrive through the order controller's own download, not through ReceberRespostas.
    ASSERT_TRUE(TOrdemServicoController::ReceberExclusoes(kEmpresa, kTecnico, QStringLiteral("{DISP}"), ZeroDateTime(),
                                                          avisos.callback()));
    EXPECT_TRUE(Respostas(dm->conexao).isEmpty());
    // A send after the deletion must not push the removed answer back to the server.
    ASSERT_TRUE(Enviar());
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM checklist_resposta")).toInt(), 0);

    // Answered again, the item gets a new record of its own, which goes.
    TChecklistController::Responder(kOrdem, 101, QStringLiteral("nao"));
    // The fresh answer goes up as a new row carrying the new value.
    ASSERT_TRUE(Enviar());
    EXPECT_EQ(Respostas(servidor->admin()), (QMap<int, QString>{{101, "nao"}}));
    EXPECT_EQ(Pendentes(), 0);
}

} // namespace
