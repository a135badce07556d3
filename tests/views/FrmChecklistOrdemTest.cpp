// The order's checklist through the window: answered with taps and keys, kept on "Salvar", asked
// about when left unsaved, required before concluding, offered as a template to an order with none.
#include "OrdensTelaFixture.h"

#include "db/Tdm.h"
#include "ui/Dialogs.h"
#include "ui/ModalResult.h"
#include "ui/TvkRectangle.h"
#include "views/FrmChecklistOrdem.h"
#include "views/FrmColetarAssinaturas.h"
#include "views/FrmGerenciarOrdem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class FrmChecklistOrdemTest : public OrdensTelaTest {
protected:
    void SetUp() override
    {
        OrdensTelaTest::SetUp();
        // Template 10 has one item of each answer type, with items 101 and 102 required; template
        // 11 has a single required item. The 'lista' options are separated by newlines, and their
        // order gives the answer-button positions: Bom 0, Regular 1, Ruim 2, and for the custom
        // field R-22 0, R-410A 1. Only the gas field is required.
        for (const char* sql : {
                 "INSERT INTO checklist_modelo (id, empresa_id, nome) VALUES (10, 1, 'Preventiva de câmara fria'), "
                 "(11, 1, 'Checklist de instalação')",
                 "INSERT INTO checklist_itens (id, modelo_id, posicao, descricao, tipo, opcoes, obrigatorio) VALUES "
                 "(101, 10, 1, 'Porta veda sem frestas', 'sim_nao', NULL, 1), "
                 "(102, 10, 2, 'Temperatura interna (°C)', 'numero', NULL, 1), "
                 "(103, 10, 3, 'Estado das borrachas', 'lista', 'Bom\nRegular\nRuim', 0), "
                 "(104, 10, 4, 'Data da última troca do filtro', 'data', NULL, 0), "
                 "(105, 10, 5, 'Observações', 'texto', NULL, 0), "
                 "(111, 11, 1, 'Local conferido com o cliente', 'sim_nao', NULL, 1)",
                 "INSERT INTO campos_personalizados (id, empresa_id, nome, tipo, opcoes, obrigatorio, posicao) VALUES "
                 "(1, 1, 'Gás refrigerante', 'lista', 'R-22\nR-410A', 1, 1), "
                 "(2, 1, 'Número de série do equipamento', 'texto', NULL, 0, 2)",
             })
            dm->conexao.exec(QString::fromUtf8(sql));
    }

    QString Ordem(const QString& Status, int Modelo = 10)
    {
        // The order always gets id 7; the caller's status decides whether its checklist can be
        // edited.
        const QString uuid = InserirOrdem({.descricao = QStringLiteral("PREVENTIVA DA CÂMARA"), .status = Status, .id = 7});
        // A Modelo of 0 or less leaves the order with no template, which is the case where the
        // screen offers one.
        if (Modelo > 0)
            dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET checklist_modelo_id = :m WHERE ordem_uuid = :o"),
                             {{QStringLiteral("m"), Modelo}, {QStringLiteral("o"), uuid}});
        return uuid;
    }

    // Opens the order's details as the fixture's technician and waits until the window is shown;
    // the caller closes it.
    TFrmGerenciarOrdem* AbrirEditor(const QString& Uuid)
    {
        auto* editor = new TFrmGerenciarOrdem;
        editor->setEmpresa_id(kEmpresa);
        editor->setFuncionario_uuid(kTecnico);
        editor->setAcao(TFrmGerenciarOrdem::AcaoDetalhes);
        editor->setOrdem_Uuid(Uuid);
        editor->ShowModal();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        return editor;
    }

    // The checklist screen on top, once shown.
    static TFrmChecklistOrdem* Checklist()
    {
        TFrmChecklistOrdem* tela = nullptr;
        // Scans every widget until a visible checklist screen turns up, keeping the last one
        // found; nullptr if none appears before WaitUntil gives up.
        WaitUntil([&] {
            for (QWidget* w : QApplication::allWidgets()) {
                if (auto* c = qobject_cast<TFrmChecklistOrdem*>(w); c && c->isVisible())
                    tela = c;
            }
            return tela != nullptr;
        });
        if (tela) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(tela));
        }
        return tela;
    }

    static QWidget* Cartao(QWidget* Tela, int Item)
    {
        // Cards are named after the checklist_itens id (Cartao_101), not after their position.
        auto* cartao = Tela->findChild<QWidget*>(QStringLiteral("Cartao_%1").arg(Item));
        EXPECT_NE(cartao, nullptr) << Item;
        return cartao;
    }

    // Taps the answer button at that position on the item's card.
    static void TocarResposta(QWidget* Tela, int Item, int Botao)
    {
        QWidget* cartao = Cartao(Tela, Item);
        ASSERT_NE(cartao, nullptr);
        // Answer buttons are numbered from 0 within their card, in the order of the item's
        // options.
        auto* botao = cartao->findChild<QAbstractButton*>(QStringLiteral("sbtn_Resposta_%1").arg(Botao));
        ASSERT_NE(botao, nullptr);
        Tocar(botao);
    }

    static void DigitarResposta(QWidget* Tela, int Item, const QString& Texto)
    {
        QWidget* cartao = Cartao(Tela, Item);
        ASSERT_NE(cartao, nullptr);
        auto* linha = cartao->findChild<QLineEdit*>(QStringLiteral("edt_Resposta"));
        ASSERT_NE(linha, nullptr);
        Digitar(linha, Texto);
    }

    static QString Progresso(QWidget* Tela)
    {
        // Assumes the label exists; a screen without it would crash the test here.
        return Tela->findChild<QLabel*>(QStringLiteral("lbl_Progresso"))->text();
    }

    static QMap<int, QString> Respostas(const QString& Ordem)
    {
        // Only answers with Indic_Sync = 0, the rows still to be sent, are read, so an empty map
        // means nothing was saved locally.
        const TMemTable t = dm->conexao.query(
            QStringLiteral("SELECT item_id, resposta FROM checklist_resposta WHERE ordem_uuid = :o AND Indic_Sync = 0"),
            {{QStringLiteral("o"), Ordem}});
        QMap<int, QString> r;
        for (int i = 0; i < t.rowCount(); ++i)
            r.insert(t.asInteger(i, "item_id"), t.asString(i, "resposta"));
        return r;
    }
};

} // namespace

TEST_F(FrmChecklistOrdemTest, AChecklistIsAnsweredWithTapsAndKeysAndKeptOnSave)
{
    const QString ordem = Ordem(QStringLiteral("EM_ANDAMENTO"));
    TFrmGerenciarOrdem* editor = AbrirEditor(ordem);
    Clicar(editor, "sbtn_Checklist");
    QPointer<TFrmChecklistOrdem> tela = Checklist();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("lbl_Modelo"))->text(), "Preventiva de câmara fria");
    // Five items in template 10, none answered yet.
    EXPECT_EQ(Progresso(tela), "0 de 5 respondidas");

    TocarResposta(tela, 101, 0); // Sim
    EXPECT_EQ(Progresso(tela), "1 de 5 respondidas");
    // Typed with a decimal comma; it is saved as "-18.5" and shown again as "-18,5" when the
    // screen reopens.
    DigitarResposta(tela, 102, QStringLiteral("-18,5"));
    TocarResposta(tela, 103, 1); // Regular
    // Typed as dd/MM/yyyy and saved as 2026-12-02.
    DigitarResposta(tela, 104, QStringLiteral("02/12/2026"));
    EXPECT_EQ(Progresso(tela), "4 de 5 respondidas");
    SaveScreenshot(tela, "FrmChecklistOrdem-respondendo");
    // A second tap on the chosen answer takes it back.
    TocarResposta(tela, 103, 1);
    EXPECT_EQ(Progresso(tela), "3 de 5 respondidas");
    // Ruim is chosen in place of Regular, which the save then shows.
    TocarResposta(tela, 103, 2);

    Clicar(tela, "sbtn_Salvar");
    ASSERT_TRUE(WaitUntil([&] { return !tela || !tela->isVisible(); }));
    // Item 105 was never answered, so it has no row.
    EXPECT_EQ(Respostas(ordem),
              (QMap<int, QString>{{101, "sim"}, {102, "-18.5"}, {103, "Ruim"}, {104, "2026-12-02"}}));

    Clicar(editor, "sbtn_Checklist");
    tela = Checklist();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(Progresso(tela), "4 de 5 respondidas") << "the saved answers come back";
    EXPECT_EQ(Cartao(tela, 102)->findChild<QLineEdit*>(QStringLiteral("edt_Resposta"))->text(), "-18,5");
    // The third argument chooses Escape over the back arrow; with nothing changed since the last
    // save, the screen closes without asking.
    Sair(tela, "sbtn_voltar", true);
    EXPECT_TRUE(WaitUntil([&] { return !tela || !tela->isVisible(); })) << "nothing changed: no question";
    editor->close();
}

TEST_F(FrmChecklistOrdemTest, LeavingWithAnswersNotSavedAsksBeforeDiscardingThem)
{
    const QString ordem = Ordem(QStringLiteral("EM_ANDAMENTO"));
    TFrmGerenciarOrdem* editor = AbrirEditor(ordem);
    Clicar(editor, "sbtn_Checklist");
    QPointer<TFrmChecklistOrdem> tela = Checklist();
    ASSERT_NE(tela, nullptr);
    // Position 1 of a yes/no item is "Não".
    TocarResposta(tela, 101, 1); // Não

    Sair(tela, "sbtn_voltar", false);
    // "No" to the discard question keeps the screen open with the answer still counted.
    Responder(QStringLiteral("Descartar as alterações?"), mrNo);
    ASSERT_TRUE(tela && tela->isVisible()) << "kept open with its answer";
    EXPECT_EQ(Progresso(tela), "1 de 5 respondidas");

    Sair(tela, "sbtn_voltar", true);
    // "Yes" closes the screen and saves nothing, so no answer rows exist.
    Responder(QStringLiteral("Descartar as alterações?"), mrYes);
    EXPECT_TRUE(WaitUntil([&] { return !tela || !tela->isVisible(); }));
    EXPECT_TRUE(Respostas(ordem).isEmpty());
    editor->close();
}

TEST_F(FrmChecklistOrdemTest, ConcludingIsRefusedWhileARequiredItemHasNoAnswerAndTakesTheTechnicianThere)
{
    const QString ordem = Ordem(QStringLiteral("EM_ANDAMENTO"));
    // Item 101 is answered beforehand, so the first required item without an answer is 102, the
    // one the message names.
    dm->conexao.exec(QStringLiteral("INSERT INTO checklist_resposta (resposta_uuid, ordem_uuid, item_id, resposta) "
                                    "VALUES ('{R1}', :o, 101, 'sim')"),
                     {{QStringLiteral("o"), ordem}});
    TFrmGerenciarOrdem* editor = AbrirEditor(ordem);
    Clicar(editor, "sbtn_AcaoOrdemStatus");
    Responder(QStringLiteral("Responda o item obrigatório do checklist «Temperatura interna (°C)» antes de concluir o "
                             "atendimento."),
              mrOk);
    QPointer<TFrmChecklistOrdem> tela = Checklist();
    ASSERT_NE(tela, nullptr);
    // While the checklist is incomplete the signature screen is never created, so its global
    // pointer stays null.
    EXPECT_EQ(FrmColetarAssinaturas, nullptr) << "no signatures before the checklist is done";
    // Only checks that item 102's card has a background rectangle; its look is left to the
    // screenshot.
    auto* fundo = qobject_cast<TTvkRectangle*>(Cartao(tela, 102)->findChild<TTvkRectangle*>());
    ASSERT_NE(fundo, nullptr);
    SaveScreenshot(tela, "FrmChecklistOrdem-conclusao-recusada");

    DigitarResposta(tela, 102, QStringLiteral("4"));
    Clicar(tela, "sbtn_Salvar");
    ASSERT_TRUE(WaitUntil([&] { return !tela || !tela->isVisible(); }));

    // Then the required custom field, which the details show in place.
    Clicar(editor, "sbtn_AcaoOrdemStatus");
    // With the checklist done, the next refusal comes from the required custom field, shown on the
    // details screen itself.
    Responder(QStringLiteral("Preencha o campo obrigatório «Gás refrigerante» antes de concluir o atendimento."), mrOk);
    EXPECT_EQ(FrmColetarAssinaturas, nullptr);
    auto* gas = editor->findChild<QWidget*>(QStringLiteral("Campo_1"));
    ASSERT_NE(gas, nullptr);
    // Position 1 picks R-410A; no save is needed before the next attempt.
    Tocar(gas->findChild<QAbstractButton*>(QStringLiteral("sbtn_Resposta_1")));
    Clicar(editor, "sbtn_AcaoOrdemStatus");
    ASSERT_TRUE(WaitUntil([] { return FrmColetarAssinaturas != nullptr; })) << "now the signatures are asked for";
    // The signature screen is cancelled so the order is not concluded and the editor can close.
    FrmColetarAssinaturas->setModalResult(mrCancel);
    editor->close();
}

TEST_F(FrmChecklistOrdemTest, AnOrderWithoutAChecklistOffersTheCompanysTemplates)
{
    // Model 0 leaves the order without a template.
    const QString ordem = Ordem(QStringLiteral("ABERTA"), 0);
    TFrmGerenciarOrdem* editor = AbrirEditor(ordem);
    Clicar(editor, "sbtn_Checklist");
    QPointer<TFrmChecklistOrdem> tela = Checklist();
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("lbl_Modelo"))->text(),
              "Esta ordem não tem checklist. Escolha um modelo:");
    SaveScreenshot(tela, "FrmChecklistOrdem-sem-modelo");
    // Template buttons are named after the template id; picking one links it to the order and
    // loads its single item.
    Clicar(tela, "sbtn_Modelo_11");
    ASSERT_TRUE(WaitUntil([&] { return Progresso(tela) == "0 de 1 respondidas"; }));
    // The query reads the template id straight from ordem_servico with no filter.
    EXPECT_EQ(dm->conexao.scalar(QStringLiteral("SELECT checklist_modelo_id FROM ordem_servico")).toInt(), 11);
    Sair(tela, "sbtn_voltar", true);
    editor->close();
}

TEST_F(FrmChecklistOrdemTest, AConcludedOrdersChecklistIsOnlyShown)
{
    const QString ordem = Ordem(QStringLiteral("CONCLUIDA"));
    TFrmGerenciarOrdem* editor = AbrirEditor(ordem);
    Clicar(editor, "sbtn_Checklist");
    QPointer<TFrmChecklistOrdem> tela = Checklist();
    ASSERT_NE(tela, nullptr);
    // A concluded order's checklist can be read but not changed: Save is hidden, answer buttons
    // are disabled and text is read-only.
    EXPECT_FALSE(tela->findChild<QAbstractButton*>(QStringLiteral("sbtn_Salvar"))->isVisible());
    auto* sim = Cartao(tela, 101)->findChild<QAbstractButton*>(QStringLiteral("sbtn_Resposta_0"));
    EXPECT_FALSE(sim->isEnabled());
    EXPECT_TRUE(Cartao(tela, 102)->findChild<QLineEdit*>(QStringLiteral("edt_Resposta"))->isReadOnly());
    Sair(tela, "sbtn_voltar", true);
    editor->close();
}

TEST_F(FrmChecklistOrdemTest, TheCustomFieldsAreEditedInPlaceInTheOrdersDetails)
{
    const QString ordem = Ordem(QStringLiteral("EM_ANDAMENTO"));
    TFrmGerenciarOrdem* editor = AbrirEditor(ordem);
    auto* gas = editor->findChild<QWidget*>(QStringLiteral("Campo_1"));
    auto* serie = editor->findChild<QWidget*>(QStringLiteral("Campo_2"));
    ASSERT_NE(gas, nullptr);
    ASSERT_NE(serie, nullptr);
    // Position 0 of the gas field is R-22; the value is written without any save step.
    Tocar(gas->findChild<QAbstractButton*>(QStringLiteral("sbtn_Resposta_0")));
    Digitar(serie->findChild<QLineEdit*>(QStringLiteral("edt_Resposta")), QStringLiteral("SN 4471-B"));
    SaveScreenshot(editor, "FrmGerenciarOrdem-campos-personalizados");
    const TMemTable valores = dm->conexao.query(
        QStringLiteral("SELECT campo_id, valor, Indic_Sync FROM ordem_campos_valor WHERE ordem_uuid = :o ORDER BY campo_id"),
        {{QStringLiteral("o"), ordem}});
    // Both fields have their row already, one per field id, as soon as they are answered.
    ASSERT_EQ(valores.rowCount(), 2);
    EXPECT_EQ(valores.asString(0, "valor"), "R-22");
    EXPECT_EQ(valores.asString(1, "valor"), "SN 4471-B");
    EXPECT_EQ(valores.asInteger(1, "Indic_Sync"), 0) << "to be sent at the next run";
    editor->close();

    // A concluded order shows them without taking changes.
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET status = 'CONCLUIDA'"));
    editor = AbrirEditor(ordem);
    serie = editor->findChild<QWidget*>(QStringLiteral("Campo_2"));
    ASSERT_NE(serie, nullptr);
    EXPECT_TRUE(serie->findChild<QLineEdit*>(QStringLiteral("edt_Resposta"))->isReadOnly());
    EXPECT_FALSE(editor->findChild<QWidget*>(QStringLiteral("Campo_1"))
                     ->findChild<QAbstractButton*>(QStringLiteral("sbtn_Resposta_0"))
                     ->isEnabled());
    editor->close();
}
