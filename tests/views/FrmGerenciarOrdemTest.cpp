// The order editor against orders in the local database: its three modes, the controls each
// status allows, the status workflow and the validations of saving.
#include "OrdensTelaFixture.h"

#include "db/Tdm.h"
#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkMemo.h"
#include "ui/TvkRectangle.h"
#include "views/BotaoImagem.h"
#include "views/FrameCliente.h"
#include "views/FrmColetarAssinaturas.h"
#include "views/FrmGerenciarOrdem.h"
#include "views/FrmListarClientes.h"
#include "views/FrmListarOrdemAnexos.h"
#include "views/FrmListarOrdemItens.h"
#include "views/IncrementalList.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

// Uuid of the client that SetUp stores with id 40; every order made by Ordem() points at it.
const QString kCliente = QStringLiteral("{CLI-40}");

// Fixture that opens the order editor with a fixed company and technician and stores orders for
// one known client.
class FrmGerenciarOrdemTest : public OrdensTelaTest {
protected:
    // The client is stored before each test, so orders that name kCliente find their client when
    // loaded.
    void SetUp() override
    {
        OrdensTelaTest::SetUp();
        GravarCliente({40, QStringLiteral("Supermercado Boa Vista Ltda"), QStringLiteral("Boa Vista"), {}});
    }

    // Shows the editor in mode Acao for the order; `resultado` receives its close result.
    TFrmGerenciarOrdem* Abrir(int Acao, const QString& Uuid = {})
    {
        // Each call builds a new editor and fills in the login context the editor would get from
        // the screen that opens it.
        auto* editor = new TFrmGerenciarOrdem;
        editor->setEmpresa_id(kEmpresa);
        editor->setEmpresa_Nome(QStringLiteral("Frio Norte Climatização"));
        editor->setFuncionario_uuid(kTecnico);
        editor->setFuncionario_Nome(QStringLiteral("Marcos Pereira"));
        editor->setFuncionario_Cargo(QStringLiteral("Técnico"));
        editor->setAcao(Acao);
        // The order id is set only when editing an order that exists; it is read from the stored
        // row's id column. LinhaDaOrdem gives an empty table for an unknown uuid, so no id is set
        // then.
        if (const TMemTable linha = LinhaDaOrdem(Uuid); Acao == TFrmGerenciarOrdem::AcaoEditar && !linha.isEmpty())
            editor->setOrdem_id(linha.asInteger(0, "id"));
        editor->setOrdem_Uuid(Uuid);
        // Reset before showing, so a wait for a value other than mrNone sees only this editor's
        // close.
        resultado = mrNone;
        editor->ShowModal([this](int r) { resultado = r; });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        return editor;
    }

    // Stores an order with the given status and description for kCliente, always with id 123, and
    // returns its uuid.
    QString Ordem(const QString& status, const QString& descricao = QStringLiteral("TROCA DO TERMOSTATO"))
    {
        return InserirOrdem({.descricao = descricao, .status = status, .cliente = kCliente, .id = 123});
    }

    // Stays mrNone until the editor reports its close through the ShowModal callback.
    int resultado = mrNone;
};

// One row of the mode/status table. `cliente`, `descricao`, `itens`, `cancelarOrdem` and
// `acaoStatus` are the expected enabled state of the client search, the description memo, the
// add-item button, the cancel-order button and the status button. `salvar` covers both Save and
// Cancel. `textoAcao` and `corAcao` are the status button's text and colour.
struct EstadoEsperado {
    int acao;
    QString status;
    bool detalhesVisiveis; // items row and status actions shown, save pair hidden
    bool cliente, descricao, salvar, itens, cancelarOrdem, acaoStatus;
    QString textoAcao;
    QRgb corAcao;
};

} // namespace

TEST_F(FrmGerenciarOrdemTest, EachModeAndStatusEnablesItsControls)
{
    const QString iniciar = QStringLiteral("🟢 Iniciar Atendimento");
    const QString concluir = QStringLiteral("🟡 Concluir Atendimento");
    const QString concluida = QStringLiteral("✅ Ordem Concluída");
    const QString cancelada = QStringLiteral("❌ Ordem Cancelada");
    // Colours are ARGB with a fully opaque alpha byte.
    const QRgb branco = 0xFFFFFFFF, cinza = 0xFF808080, vermelho = 0xFFFF0000;
    const int D = TFrmGerenciarOrdem::AcaoDetalhes, N = TFrmGerenciarOrdem::AcaoNova,
              E = TFrmGerenciarOrdem::AcaoEditar;
    // Details enable the items and attachments, and allow the status action and order cancel only
    // for ABERTA and EM_ANDAMENTO. The lower-case "em_andamento" row shows that the status is
    // matched without regard to case. Editing an ABERTA order allows client, description and save,
    // while EM_ANDAMENTO allows only description and save. A finished order locks every field.
    const EstadoEsperado casos[] = {
        {D, "ABERTA", true, false, false, false, true, true, true, iniciar, branco},
        {D, "EM_ANDAMENTO", true, false, false, false, true, true, true, concluir, branco},
        {D, "em_andamento", true, false, false, false, true, true, true, concluir, branco},
        {D, "CONCLUIDA", true, false, false, false, true, false, false, concluida, cinza},
        {D, "CANCELADA", true, false, false, false, true, false, false, cancelada, vermelho},
        {N, {}, false, true, true, true, false, false, false, iniciar, branco},
        {E, "ABERTA", false, true, true, true, false, false, false, iniciar, branco},
        {E, "EM_ANDAMENTO", false, false, true, true, false, false, false, concluir, branco},
        {E, "CONCLUIDA", false, false, false, false, false, false, false, concluida, cinza},
        {E, "CANCELADA", false, false, false, false, false, false, false, cancelada, vermelho},
    };
    for (const EstadoEsperado& c : casos) {
        SCOPED_TRACE(QStringLiteral("Acao %1 %2").arg(c.acao).arg(c.status).toStdString());
        // A new order is opened without a uuid; the other modes get a freshly stored order with
        // the case's status.
        TFrmGerenciarOrdem* editor = Abrir(c.acao, c.acao == N ? QString() : Ordem(c.status));
        // isVisibleTo(editor) checks visibility relative to the editor, whatever the state of the
        // window itself.
        EXPECT_EQ(editor->lyt_ItensOrdem->isVisibleTo(editor), c.detalhesVisiveis);
        EXPECT_EQ(editor->lty_AcaoStatus->isVisibleTo(editor), c.detalhesVisiveis);
        EXPECT_EQ(editor->lty_AcaoEdicao->isVisibleTo(editor), !c.detalhesVisiveis);
        EXPECT_EQ(editor->sbtn_PesquisarCliente->isEnabled(), c.cliente);
        EXPECT_EQ(editor->mm_descricao->isEnabled(), c.descricao);
        EXPECT_EQ(editor->sbtn_Salvar->isEnabled(), c.salvar);
        EXPECT_EQ(editor->sbtn_Cancelar->isEnabled(), c.salvar);
        EXPECT_EQ(editor->sbtn_AdItemOrdem->isEnabled(), c.itens);
        EXPECT_EQ(editor->sbtn_CancelarOrdem->isEnabled(), c.cancelarOrdem);
        EXPECT_EQ(editor->sbtn_AcaoOrdemStatus->isEnabled(), c.acaoStatus);
        // Attachments stay enabled in every mode and status of the table.
        EXPECT_TRUE(editor->sbtn_Anexos->isEnabled());
        EXPECT_EQ(editor->sbtn_AcaoOrdemStatus->text(), c.textoAcao);
        EXPECT_EQ(editor->sbtn_AcaoOrdemStatus->textColor(), c.corAcao);
        EXPECT_FALSE(editor->line_Descricao->isVisibleTo(editor));
        // The tools area height and the window size are fixed and the same for every mode and
        // status.
        EXPECT_EQ(editor->lyt_tools->height(), 375);
        EXPECT_EQ(editor->size(), QSize(360, 570));
        // Each editor is closed and its close awaited before the next case opens another.
        editor->close();
        ASSERT_TRUE(WaitUntil([&] { return resultado != mrNone; }));
    }
}

TEST_F(FrmGerenciarOrdemTest, ANewOrderStartsOpenWithoutNumberOrClient)
{
    TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoNova);
    EXPECT_EQ(editor->Ordem_Status(), "ABERTA");
    EXPECT_EQ(editor->lblStatus->text(), "🟢 Aberto");
    // A new order has no number yet and shows six zeros.
    EXPECT_EQ(editor->lbl_ID_OS->text(), "000000");
    // The creation stamp is shown as dd/MM/yyyy hh:mm:ss and must lie within 60 seconds of now.
    const QDateTime criada =
        QDateTime::fromString(editor->lbl_Created_ON_OS->text(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    EXPECT_TRUE(criada.isValid()) << editor->lbl_Created_ON_OS->text().toStdString();
    EXPECT_LE(qAbs(criada.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_EQ(editor->lblClienteNome->text(), "pesquise pelo cliente");
    EXPECT_EQ(editor->Cliente_id(), 0);
    EXPECT_TRUE(editor->mm_descricao->toPlainText().isEmpty());

    // Typed text is upper-cased as it is entered: "ó" becomes "Ó" and "n" becomes "N", while "º"
    // has no upper case and stays.
    Digitar(editor->mm_descricao, QStringLiteral("troca de óleo, ajuste nº 2"));
    EXPECT_EQ(editor->mm_descricao->toPlainText(), "TROCA DE ÓLEO, AJUSTE Nº 2");
}

TEST_F(FrmGerenciarOrdemTest, TheDetailsShowTheStoredOrderAndItsClient)
{
    // segundo 75 is shown in the stamp below as 08:01:15, since 75 s is 1 min 15 s. The stored
    // technician differs from the one Abrir sets.
    const QString uuid = InserirOrdem({.descricao = QStringLiteral("Revisão do Split 12000 BTUs"),
                                       .status = QStringLiteral("EM_ANDAMENTO"),
                                       .diasAtras = 2,
                                       .segundo = 75,
                                       .tecnico = QStringLiteral("{OUTRO-TECNICO}"),
                                       .cliente = kCliente,
                                       .id = 4321});
    TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoDetalhes, uuid);
    // The id is zero-padded to six digits: 4321 → "004321".
    EXPECT_EQ(editor->lbl_ID_OS->text(), "004321");
    EXPECT_EQ(editor->Ordem_id(), 4321);
    EXPECT_EQ(editor->lbl_Created_ON_OS->text(),
              QDate::currentDate().addDays(-2).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 08:01:15"));
    EXPECT_EQ(editor->lblStatus->text(), "🟡 Em andamento");
    // Text loaded from the database is shown as stored, unlike typed text.
    EXPECT_EQ(editor->mm_descricao->toPlainText(), "Revisão do Split 12000 BTUs") << "loaded text keeps its case";
    EXPECT_EQ(editor->lblClienteNome->text(), "Supermercado Boa Vista Ltda");
    EXPECT_EQ(editor->Cliente_id(), 40);
    EXPECT_EQ(editor->Cliente_uuid(), kCliente);
    // The loaded order's technician replaces the one set by Abrir.
    EXPECT_EQ(editor->Funcionario_uuid(), "{OUTRO-TECNICO}");
    EXPECT_EQ(editor->Empresa_id(), kEmpresa);
    EXPECT_EQ(editor->Ordem_DispKey(), "dispositivo-de-teste");
}

// For an unknown uuid, both details and edit mode show a warning and then stay open with every
// action disabled.
TEST_F(FrmGerenciarOrdemTest, AnOrderThatIsNotStoredIsReportedAndNothingCanActOnIt)
{
    for (const int acao : {int(TFrmGerenciarOrdem::AcaoDetalhes), int(TFrmGerenciarOrdem::AcaoEditar)}) {
        SCOPED_TRACE(acao);
        TFrmGerenciarOrdem* editor = Abrir(acao, QStringLiteral("{NAO-EXISTE}"));
        TTvkMessageDialog* aviso = Dialogo();
        ASSERT_NE(aviso, nullptr);
        EXPECT_EQ(aviso->Message(), "Ordem não encontrada!");
        EXPECT_EQ(aviso->DlgType(), mtWarning);
        Tocar(aviso->Button(mrOk));
        // A short wait lets queued events run, so a close caused by the warning would show up in
        // `resultado`.
        QTest::qWait(20);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(resultado, mrNone);
        EXPECT_EQ(editor->lblClienteNome->text(), "pesquise pelo cliente");
        for (const char* nome : {"sbtn_Salvar", "sbtn_PesquisarCliente", "sbtn_AdItemOrdem", "sbtn_Anexos",
                                 "sbtn_CancelarOrdem", "sbtn_AcaoOrdemStatus"}) {
            auto* botao = editor->findChild<QWidget*>(QLatin1String(nome));
            ASSERT_NE(botao, nullptr) << nome;
            EXPECT_FALSE(botao->isEnabled()) << nome;
        }
        EXPECT_FALSE(editor->mm_descricao->isEnabled());
        // Nothing is inserted in place of the missing order.
        EXPECT_EQ(TotalDeOrdens(), 0);
        editor->close();
        ASSERT_TRUE(WaitUntil([&] { return resultado != mrNone; }));
    }
}

TEST_F(FrmGerenciarOrdemTest, SavingAnOrderDeletedMeanwhileReportsAnErrorAndStaysOpen)
{
    const QString uuid = Ordem(QStringLiteral("ABERTA"));
    TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoEditar, uuid);
    // The row is deleted after the editor has loaded it, so the save finds no row to update.
    dm->conexao.exec(QStringLiteral("DELETE FROM ordem_servico"));
    Clicar(editor, "sbtn_Salvar");
    TTvkMessageDialog* erro = Dialogo();
    ASSERT_NE(erro, nullptr);
    EXPECT_EQ(erro->Message(), "Erro ao alterar ordem!");
    EXPECT_EQ(erro->DlgType(), mtError);
    Tocar(erro->Button(mrOk));
    QTest::qWait(20);
    EXPECT_EQ(resultado, mrNone) << "never reported as saved";
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(TotalDeOrdens(), 0) << "and no new order in its place";
}

TEST_F(FrmGerenciarOrdemTest, StartingAnOpenOrderStampsItAndClosesWithOk)
{
    const QString uuid = Ordem(QStringLiteral("ABERTA"));
    // Indic_Sync is set to 1 first, so that its reset to 0 can be seen after the status change.
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET Indic_Sync = 1"));
    TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoDetalhes, uuid);
    // For an ABERTA order one click starts the work: the status becomes EM_ANDAMENTO, data_inicio
    // is filled, Indic_Sync drops to 0 and the editor closes with mrOk.
    Clicar(editor, "sbtn_AcaoOrdemStatus");
    ASSERT_TRUE(WaitUntil([&] { return resultado != mrNone; }));
    EXPECT_EQ(resultado, mrOk);
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr) << "no confirmation is asked";
    const TMemTable linha = LinhaDaOrdem(uuid);
    EXPECT_EQ(linha.asString(0, "status"), "EM_ANDAMENTO");
    EXPECT_FALSE(linha.isNull(0, "data_inicio"));
    EXPECT_EQ(linha.asInteger(0, "Indic_Sync"), 0);
}

TEST_F(FrmGerenciarOrdemTest, ConcludingWaitsForTheSignatures)
{
    const QString uuid = Ordem(QStringLiteral("EM_ANDAMENTO"));
    TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoDetalhes, uuid);
    // For an EM_ANDAMENTO order the status button opens the signature screen for this order
    // instead of changing anything.
    Clicar(editor, "sbtn_AcaoOrdemStatus");
    ASSERT_NE(FrmColetarAssinaturas, nullptr) << "the signature overview opens for this order";
    EXPECT_EQ(FrmColetarAssinaturas->Ordem_Uuid(), uuid);
    // Setting the modal result closes the signature screen at once; its global pointer is null
    // right after the call.
    FrmColetarAssinaturas->setModalResult(mrCancel);
    EXPECT_EQ(FrmColetarAssinaturas, nullptr);
    QTest::qWait(20);
    EXPECT_TRUE(editor->isVisible()) << "without both signatures nothing changes";
    EXPECT_EQ(LinhaDaOrdem(uuid).asString(0, "status"), "EM_ANDAMENTO");

    // AssinaturasColetadas completes the conclusion: the status becomes CONCLUIDA, data_concluida
    // is filled and the editor closes with mrOk.
    editor->AssinaturasColetadas();
    ASSERT_TRUE(WaitUntil([&] { return resultado != mrNone; }));
    EXPECT_EQ(resultado, mrOk);
    const TMemTable linha = LinhaDaOrdem(uuid);
    EXPECT_EQ(linha.asString(0, "status"), "CONCLUIDA");
    EXPECT_FALSE(linha.isNull(0, "data_concluida"));
}

TEST_F(FrmGerenciarOrdemTest, CancellingAsksFirstAndNoLeavesEverythingAsItWas)
{
    const QString uuid = Ordem(QStringLiteral("EM_ANDAMENTO"));
    TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoDetalhes, uuid);
    Clicar(editor, "sbtn_CancelarOrdem");
    TTvkMessageDialog* pergunta = Dialogo();
    ASSERT_NE(pergunta, nullptr);
    EXPECT_EQ(pergunta->Message(), "Cancelar Ordem de serviço ?");
    EXPECT_EQ(pergunta->DlgType(), mtConfirmation);
    ASSERT_NE(pergunta->Button(mrYes), nullptr);
    ASSERT_NE(pergunta->Button(mrNo), nullptr);
    // Answering No closes the question and leaves the editor and the stored status unchanged.
    Tocar(pergunta->Button(mrNo));
    ASSERT_TRUE(WaitUntil([] { return TTvkMessageDialog::Visible() == nullptr; }));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(LinhaDaOrdem(uuid).asString(0, "status"), "EM_ANDAMENTO");

    // Second attempt: Yes cancels the order and then shows an information message.
    Clicar(editor, "sbtn_CancelarOrdem");
    Tocar(Dialogo()->Button(mrYes));
    TTvkMessageDialog* aviso = nullptr;
    // The wait is for a dialog other than the question, i.e. the success message that follows it.
    ASSERT_TRUE(WaitUntil([&] { return (aviso = TTvkMessageDialog::Visible()) != nullptr && aviso != pergunta; }));
    EXPECT_EQ(aviso->Message(), "Ordem cancelada com sucesso!");
    EXPECT_EQ(aviso->DlgType(), mtInformation);
    EXPECT_EQ(LinhaDaOrdem(uuid).asString(0, "status"), "CANCELADA");
    // The status is already stored as CANCELADA, but the editor closes only when that message is
    // dismissed.
    EXPECT_EQ(resultado, mrNone) << "the screen closes when the message is closed";
    Tocar(aviso->Button(mrOk));
    ASSERT_TRUE(WaitUntil([&] { return resultado != mrNone; }));
    EXPECT_EQ(resultado, mrOk);
}

TEST_F(FrmGerenciarOrdemTest, CancellingTheOrderOutsideTheDetailsDoesNothing)
{
    const QString uuid = Ordem(QStringLiteral("ABERTA"));
    TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoEditar, uuid);
    // The click handler is called directly in edit mode; it checks the mode itself and does
    // nothing, with no question and no change.
    editor->sbtn_CancelarOrdemClick();
    QTest::qWait(20);
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
    EXPECT_EQ(LinhaDaOrdem(uuid).asString(0, "status"), "ABERTA");
}

TEST_F(FrmGerenciarOrdemTest, AFailedStatusChangeShowsTheStoresMessageAndChangesNothing)
{
    const QString uuid = Ordem(QStringLiteral("ABERTA"));
    // RAISE(ABORT) makes every UPDATE of an order fail with the text 'disco cheio'.
    dm->conexao.exec(QStringLiteral("CREATE TRIGGER bloqueia BEFORE UPDATE ON ordem_servico "
                                    "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
    TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoDetalhes, uuid);
    Clicar(editor, "sbtn_AcaoOrdemStatus");
    TTvkMessageDialog* erro = Dialogo();
    ASSERT_NE(erro, nullptr);
    EXPECT_EQ(erro->DlgType(), mtError);
    // The error shows a fixed prefix followed by the database's own error text.
    EXPECT_TRUE(erro->Message().startsWith("Erro ao atualizar status: ")) << erro->Message().toStdString();
    EXPECT_TRUE(erro->Message().contains("disco cheio"));
    Tocar(erro->Button(mrOk));
    QTest::qWait(20);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(resultado, mrNone);
    // The status label keeps the old status, so the screen is not updated before the store
    // succeeds.
    EXPECT_EQ(editor->lblStatus->text(), "🟢 Aberto");
    EXPECT_EQ(LinhaDaOrdem(uuid).asString(0, "status"), "ABERTA");
}

TEST_F(FrmGerenciarOrdemTest, SavingWithoutClientOrDescriptionWarnsAndSavesNothing)
{
    const struct {
        bool escolherCliente;
        bool cancelarPesquisa; // a later cancelled search clears the choice
        QString descricao;
        QString aviso;
    } casos[] = {
        {false, false, QStringLiteral("TROCA DE FILTRO"), QStringLiteral("Informe um cliente!")},
        {true, true, QStringLiteral("TROCA DE FILTRO"), QStringLiteral("Informe um cliente!")},
        {true, false, QString(), QStringLiteral("Informe uma descrção!")},
        {true, false, QStringLiteral("   \n\t  "), QStringLiteral("Informe uma descrção!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aviso.toStdString() + " / " + c.descricao.toStdString());
        TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoNova);
        // ClientePesquisado takes the picker's modal result, then the client's id, name and uuid.
        if (c.escolherCliente)
            editor->ClientePesquisado(mrOk, 40, QStringLiteral("Supermercado Boa Vista Ltda"), kCliente);
        if (c.cancelarPesquisa)
            editor->ClientePesquisado(mrCancel, 99, QStringLiteral("Outro"), QStringLiteral("{OUTRO}"));
        Digitar(editor->mm_descricao, c.descricao);
        Clicar(editor, "sbtn_Salvar");
        TTvkMessageDialog* aviso = Dialogo();
        ASSERT_NE(aviso, nullptr);
        EXPECT_EQ(aviso->Message(), c.aviso);
        EXPECT_EQ(aviso->DlgType(), mtWarning);
        Tocar(aviso->Button(mrOk));
        ASSERT_TRUE(WaitUntil([] { return TTvkMessageDialog::Visible() == nullptr; }));
        EXPECT_EQ(TotalDeOrdens(), 0);
        EXPECT_EQ(resultado, mrNone);
        EXPECT_TRUE(editor->isVisible());
        editor->close();
        ASSERT_TRUE(WaitUntil([&] { return resultado != mrNone; }));
    }
}

TEST_F(FrmGerenciarOrdemTest, EditingChangesDescriptionAndClientOfTheStoredOrder)
{
    GravarCliente({41, QStringLiteral("Padaria Pão Dourado"), QStringLiteral("Pão Dourado"), {}});
    const QString uuid = Ordem(QStringLiteral("ABERTA"));
    // Indic_Sync is set to 1 so the test can see that saving resets it to 0.
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET Indic_Sync = 1"));
    TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoEditar, uuid);
    // The id 123 is set by Abrir from the stored row, because this is edit mode.
    EXPECT_EQ(editor->Ordem_id(), 123);
    editor->ClientePesquisado(mrOk, 41, QStringLiteral("Padaria Pão Dourado"), QStringLiteral("{CLI-41}"));
    Digitar(editor->mm_descricao, QStringLiteral("TROCA DO TERMOSTATO E DO RELÉ"));
    Clicar(editor, "sbtn_Salvar");
    ASSERT_TRUE(WaitUntil([&] { return resultado != mrNone; }));
    EXPECT_EQ(resultado, mrOk);
    const TMemTable linha = LinhaDaOrdem(uuid);
    EXPECT_EQ(linha.asString(0, "descricao"), "TROCA DO TERMOSTATO E DO RELÉ");
    EXPECT_EQ(linha.asString(0, "cliente_uuid"), "{CLI-41}");
    EXPECT_EQ(linha.asString(0, "status"), "ABERTA");
    // Editing changes only description and client: id and status stay, and no second order is
    // created.
    EXPECT_EQ(linha.asInteger(0, "id"), 123);
    EXPECT_EQ(linha.asInteger(0, "Indic_Sync"), 0);
    EXPECT_EQ(TotalDeOrdens(), 1);
}

TEST_F(FrmGerenciarOrdemTest, ThePickedClientIsTakenOnOkAndClearedOtherwise)
{
    const struct {
        int resultadoSeletor;
        int id;
        QString nome, uuid;
    } casos[] = {
        {mrOk, 40, QStringLiteral("Supermercado Boa Vista Ltda"), kCliente},
        {mrCancel, 0, QString(), QString()},
        {mrNone, 0, QString(), QString()},
    };
    TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoNova);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resultadoSeletor);
        // A previous client is chosen first, so each case shows what a second picker result does
        // to an existing choice.
        editor->ClientePesquisado(mrOk, 7, QStringLiteral("Anterior"), QStringLiteral("{ANTERIOR}"));
        // Only mrOk takes the new client; mrCancel and mrNone both clear the client entirely
        // instead of keeping the previous one.
        editor->ClientePesquisado(c.resultadoSeletor, 40, QStringLiteral("Supermercado Boa Vista Ltda"), kCliente);
        EXPECT_EQ(editor->Cliente_id(), c.id);
        EXPECT_EQ(editor->Cliente_Nome(), c.nome);
        EXPECT_EQ(editor->Cliente_uuid(), c.uuid);
        EXPECT_EQ(editor->lblClienteNome->text(), c.nome);
    }
}

TEST_F(FrmGerenciarOrdemTest, TheClientPickerChoosesTheClientAndItsCancelClearsIt)
{
    GravarCliente({41, QStringLiteral("Padaria Pão Dourado"), QStringLiteral("Pão Dourado"), {}});
    TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoNova);

    Clicar(editor, "sbtn_PesquisarCliente");
    ASSERT_TRUE(WaitUntil([] { return FrmListarClientes && FrmListarClientes->isVisible(); }));
    EXPECT_EQ(FrmListarClientes->Funcionario_uuid(), kTecnico);
    EXPECT_EQ(FrmListarClientes->Empresa_Nome(), "Frio Norte Climatização");
    ASSERT_TRUE(EsperarCarga(FrmListarClientes->Lista()));
    TFrameCliente* padaria = nullptr;
    // The client list shows one TFrameCliente card per client; the one with ClienteID 41 is
    // picked.
    for (TFrameCliente* card : CardsDe<TFrameCliente>(FrmListarClientes->ScrollBoxClientes()))
        if (card->ClienteID() == 41)
            padaria = card;
    ASSERT_NE(padaria, nullptr);
    // The card's select button closes the picker and hands that client to the editor.
    Tocar(padaria->btnSelecionar);
    ASSERT_TRUE(WaitUntil([] { return FrmListarClientes.isNull(); }));
    EXPECT_EQ(editor->Cliente_id(), 41);
    EXPECT_EQ(editor->Cliente_Nome(), "Padaria Pão Dourado");
    EXPECT_EQ(editor->Cliente_uuid(), "{CLI-41}");
    EXPECT_EQ(editor->lblClienteNome->text(), "Padaria Pão Dourado");

    Clicar(editor, "sbtn_PesquisarCliente");
    ASSERT_TRUE(WaitUntil([] { return FrmListarClientes && FrmListarClientes->isVisible(); }));
    ASSERT_TRUE(EsperarCarga(FrmListarClientes->Lista()));
    // Leaving the picker through its back button clears the chosen client, so the save that
    // follows warns about the missing client.
    Clicar(FrmListarClientes, "SpeedButton_MenuPrincipal");
    ASSERT_TRUE(WaitUntil([] { return FrmListarClientes.isNull(); }));
    EXPECT_EQ(editor->Cliente_id(), 0);
    EXPECT_TRUE(editor->Cliente_uuid().isEmpty());
    Digitar(editor->mm_descricao, QStringLiteral("TROCA DE FILTRO"));
    Clicar(editor, "sbtn_Salvar");
    TTvkMessageDialog* aviso = Dialogo();
    ASSERT_NE(aviso, nullptr);
    EXPECT_EQ(aviso->Message(), "Informe um cliente!");
    EXPECT_EQ(TotalDeOrdens(), 0);
}

TEST_F(FrmGerenciarOrdemTest, TheDetailsOpenTheOrdersItemsAndAttachments)
{
    const QString uuid = Ordem(QStringLiteral("EM_ANDAMENTO"));
    TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoDetalhes, uuid);
    // The editor is made the main form, so the check below can see the attachments screen take
    // that place and give it back.
    SetMainForm(editor);

    Clicar(editor, "sbtn_AdItemOrdem");
    ASSERT_TRUE(WaitUntil([] { return FrmListarOrdemItens && FrmListarOrdemItens->isVisible(); }));
    // The items list receives the order's uuid and status and the editor's technician.
    EXPECT_EQ(FrmListarOrdemItens->OrdemUUID(), uuid);
    EXPECT_EQ(FrmListarOrdemItens->OrdemStatus(), "EM_ANDAMENTO");
    EXPECT_EQ(FrmListarOrdemItens->Funcionario_uuid(), kTecnico);
    ASSERT_TRUE(EsperarCarga(FrmListarOrdemItens->Lista()));
    FrmListarOrdemItens->close();
    ASSERT_TRUE(WaitUntil([] { return FrmListarOrdemItens.isNull(); }));

    Clicar(editor, "sbtn_Anexos");
    ASSERT_TRUE(WaitUntil([] { return FrmListarOrdemAnexos && FrmListarOrdemAnexos->isVisible(); }));
    EXPECT_EQ(FrmListarOrdemAnexos->OrdemUUID(), uuid);
    EXPECT_EQ(FrmListarOrdemAnexos->OrdemStatus(), "EM_ANDAMENTO");
    EXPECT_EQ(MainForm(), FrmListarOrdemAnexos) << "the attachments are the main form while shown";
    ASSERT_TRUE(EsperarCarga(FrmListarOrdemAnexos->Lista()));
    FrmListarOrdemAnexos->close();
    ASSERT_TRUE(WaitUntil([] { return FrmListarOrdemAnexos.isNull(); }));
    // After the attachments screen closes, the editor is the main form again.
    EXPECT_EQ(MainForm(), editor);
    EXPECT_EQ(resultado, mrNone) << "the editor stays open";
}

TEST_F(FrmGerenciarOrdemTest, TheBackArrowClosesWithoutOk)
{
    const QString uuid = Ordem(QStringLiteral("ABERTA"));
    // In every mode the back arrow closes with mrCancel; the loop's end checks that the stored
    // order was not changed.
    for (int acao : {TFrmGerenciarOrdem::AcaoDetalhes, TFrmGerenciarOrdem::AcaoNova, TFrmGerenciarOrdem::AcaoEditar}) {
        SCOPED_TRACE(acao);
        TFrmGerenciarOrdem* editor = Abrir(acao, acao == TFrmGerenciarOrdem::AcaoNova ? QString() : uuid);
        Clicar(editor, "sbtn_voltar");
        ASSERT_TRUE(WaitUntil([&] { return resultado != mrNone; }));
        EXPECT_EQ(resultado, mrCancel);
    }
    EXPECT_EQ(TotalDeOrdens(), 1);
    EXPECT_EQ(LinhaDaOrdem(uuid).asString(0, "status"), "ABERTA");
}

// Back arrow or Escape: an untouched editor closes at once, a typed description or a chosen client
// asks first, and only "Sim" throws them away.
TEST_F(FrmGerenciarOrdemTest, LeavingWithTypedChangesAsksBeforeDiscardingThem)
{
    const QString uuid = Ordem(QStringLiteral("ABERTA"));
    const QString descartar = QStringLiteral("Descartar as alterações?");
    for (const bool porEscape : {false, true}) {
        SCOPED_TRACE(porEscape ? "Escape" : "back arrow");
        const auto sair = [porEscape](TFrmGerenciarOrdem* editor) { Sair(editor, "sbtn_voltar", porEscape); };
        for (const int acao : {TFrmGerenciarOrdem::AcaoNova, TFrmGerenciarOrdem::AcaoEditar}) {
            SCOPED_TRACE(acao);
            // New and edit mode, opened and left untouched, close at once with mrCancel and show
            // no question.
            sair(Abrir(acao, acao == TFrmGerenciarOrdem::AcaoNova ? QString() : uuid));
            EXPECT_TRUE(WaitUntil([&] { return resultado == mrCancel; })) << "nothing changed: no question";
            EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
        }

        TFrmGerenciarOrdem* editor = Abrir(TFrmGerenciarOrdem::AcaoEditar, uuid);
        Digitar(editor->mm_descricao, QStringLiteral("Compressor trocado"));
        sair(editor);
        Responder(descartar, mrNo);
        EXPECT_EQ(resultado, mrNone) << "the editor stays with what was typed";
        // Compared upper-cased, because the memo upper-cases what is typed.
        EXPECT_EQ(editor->mm_descricao->toPlainText().toUpper(), QStringLiteral("COMPRESSOR TROCADO"));
        sair(editor);
        Responder(descartar, mrYes);
        EXPECT_TRUE(WaitUntil([&] { return resultado == mrCancel; }));

        editor = Abrir(TFrmGerenciarOrdem::AcaoNova);
        // Choosing a client alone counts as a change in a new order.
        editor->ClientePesquisado(mrOk, 40, QStringLiteral("Supermercado Boa Vista Ltda"), kCliente);
        sair(editor);
        Responder(descartar, mrYes);
        EXPECT_TRUE(WaitUntil([&] { return resultado == mrCancel; }));
    }
    // Still one order, with its original description, so neither discarded change was saved.
    EXPECT_EQ(TotalDeOrdens(), 1);
    EXPECT_EQ(LinhaDaOrdem(uuid).asString(0, "descricao"), "TROCA DO TERMOSTATO");
}

TEST_F(FrmGerenciarOrdemTest, Screenshots)
{
    TFrmGerenciarOrdem* nova = Abrir(TFrmGerenciarOrdem::AcaoNova);
    nova->ClientePesquisado(mrOk, 40, QStringLiteral("Supermercado Boa Vista Ltda"), kCliente);
    Digitar(nova->mm_descricao, QStringLiteral("Câmara fria do açougue não atinge -18 °C"));
    // Saves an image of the editor under the given name.
    SaveScreenshot(nova, QStringLiteral("FrmGerenciarOrdem-nova"));
    nova->close();

    const struct {
        int acao;
        const char* status;
        const char* nome;
    } telas[] = {
        {TFrmGerenciarOrdem::AcaoEditar, "EM_ANDAMENTO", "FrmGerenciarOrdem-editar"},
        {TFrmGerenciarOrdem::AcaoDetalhes, "ABERTA", "FrmGerenciarOrdem-detalhes-aberta"},
        {TFrmGerenciarOrdem::AcaoDetalhes, "EM_ANDAMENTO", "FrmGerenciarOrdem-detalhes-em-andamento"},
        {TFrmGerenciarOrdem::AcaoDetalhes, "CONCLUIDA", "FrmGerenciarOrdem-detalhes-concluida"},
        {TFrmGerenciarOrdem::AcaoDetalhes, "CANCELADA", "FrmGerenciarOrdem-detalhes-cancelada"},
    };
    for (const auto& t : telas) {
        // Each stored order uses the same long description, so the images differ only by mode and
        // status.
        TFrmGerenciarOrdem* editor = Abrir(
            t.acao, Ordem(QString::fromLatin1(t.status),
                          QStringLiteral("CÂMARA FRIA DO AÇOUGUE NÃO ATINGE -18 °C. VERIFICAR GÁS E VENTILADOR.")));
        SaveScreenshot(editor, QString::fromLatin1(t.nome));
        editor->close();
        ASSERT_TRUE(WaitUntil([&] { return resultado != mrNone; }));
    }
}
