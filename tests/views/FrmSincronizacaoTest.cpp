// The synchronisation screen driving complete runs against the test server: what it sends and
// receives, the texts and messages it shows, the marks it keeps, and a server lost mid-run.
#include "SincronizacaoTestFixture.h"
#include "TcpProxy.h"

#include "../models/EmpresaTestSupport.h"

#include "controllers/DispositivoController.h"
#include "db/DateTimeUtil.h"
#include "db/Tdm.h"
#include "ui/Dialogs.h"
#include "ui/Loading.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "views/FrmSincronizacao.h"

#include <QLabel>
#include <QTest>

namespace {

// The twelve step texts, in the order a full run shows them. Their casing and spelling are matched
// exactly. A failed run's expected steps are a prefix of this list: 9 ends at "Enviando Itens dos
// serviços...", 10 at "sincronizando Itens dos serviços...".
const QStringList kTextosDosPassos = {
    "baixando funcionários...",
    "Enviando novos clientes...",
    "Enviando alteração de clientes...",
    "Recebendo clientes...",
    "baixando Produtos e serviços...",
    "Enviando ordens de serviço...",
    "Enviando ordens de serviço alteradas...",
    "Baixando ordens de serviço...",
    "Enviando Itens dos serviços...",
    "sincronizando Itens dos serviços...",
    "Enviando Anexos dos serviços...",
    "Sincronizando Anexos dos serviços...",
};

// The step texts among everything the overlay showed, in the order shown.
QStringList TextosDosPassos(const QStringList& textos)
{
    // Keeps order and repeats, so comparing with kTextosDosPassos also checks that each step was
    // shown once. Other overlay texts, such as "Aguarde..." or a model's own progress, are
    // dropped.
    QStringList passos;
    for (const QString& t : textos) {
        if (kTextosDosPassos.contains(t))
            passos << t;
    }
    return passos;
}

// The final dialogs, matched on both text and type; the texts are compared character for
// character.
const DialogoVisto kSucesso{QStringLiteral("Sincronização concluida com sucesso.."), mtInformation};
const DialogoVisto kFalhaConexao{QStringLiteral("Falha na conexão com o servidor, solite suporte.."), mtError};

// Taps the tick image with that object name and expects it hidden afterwards. An ASSERT failing
// here returns only from this helper, not from the calling test.
void Desmarcar(TfrmSinc* tela, const char* marca)
{
    auto* tick = tela->findChild<TTvkImage*>(QString::fromLatin1(marca));
    ASSERT_NE(tick, nullptr) << marca;
    Tocar(tick);
    EXPECT_TRUE(tick->isHidden()) << marca;
}

} // namespace

TEST_F(SincronizacaoTelaTest, RunOfAllGroupsSendsTheNewOrderWholeAndReceivesTheServersChanges)
{
    // The server holds a client, a product and order 40, which has one item and one attachment; a
    // complete local order waits to be sent. The server clock is pinned so the marks below can be
    // predicted.
    InserirClienteServidor(QStringLiteral("{CLI-SRV-1}"), 1, QStringLiteral("Padaria Pão Quente Ltda"));
    InserirProdutoServidor(QStringLiteral("{PS-1}"), QStringLiteral("Split 12000 BTU"), 1850);
    InserirOrdemServidor(QStringLiteral("{OS-SRV-1}"), 40, QStringLiteral("Troca de capacitor"));
    InserirItemServidor(QStringLiteral("{IT-SRV-1}"), QStringLiteral("{OS-SRV-1}"), QStringLiteral("Capacitor 35uF"));
    const QByteArray fotoServidor = PngDeTeste(9);
    InserirAnexoServidor(QStringLiteral("{AN-SRV-1}"), QStringLiteral("{OS-SRV-1}"), fotoServidor);
    const OrdemLocal ordem = CriarOrdemCompleta();
    FixarRelogioServidor(QStringLiteral("2030-01-01 00:00:30"));

    TfrmSinc* tela = AbrirTela();
    // A newly opened screen has all four group ticks showing.
    for (const char* marca :
         {"Image_Funcionario_Check", "Image_Cliente_Check", "Image_ProdutoServico_Check", "Image_Ordemservico_Check"})
        EXPECT_TRUE(tela->findChild<TTvkImage*>(QString::fromLatin1(marca))->isVisible()) << marca;

    bool viuEnvioDeItens = false;
    bool fechouDuranteExecucao = false;
    // The callback receives each progress text. At the item upload step it takes a screenshot,
    // checks the overlay shows the same text, and tries both ways of closing the screen.
    const ExecucaoVista vista = Sincronizar(tela, [&](const QString& texto) {
        if (texto != QStringLiteral("Enviando Itens dos serviços..."))
            return;
        viuEnvioDeItens = true;
        SaveScreenshot(tela, QStringLiteral("sincronizacao-em-andamento"));
        EXPECT_EQ(TLoading::Status()->text(), texto);
        // Neither the window's own close nor Escape may take the screen away under its run.
        tela->close();
        tela->reject();
        // Either isClosed() or no longer being visible counts as the screen having gone away.
        fechouDuranteExecucao = tela->isClosed() || !tela->isVisible();
    });

    EXPECT_TRUE(viuEnvioDeItens);
    EXPECT_FALSE(fechouDuranteExecucao);
    ASSERT_GE(vista.textos.size(), 2);
    // Every run opens with the wait text and the start text. After them come all twelve step texts
    // in order, with model progress among them.
    EXPECT_EQ(vista.textos.mid(0, 2), QStringList({"Aguarde...", "Iniciando sincronização..."}));
    EXPECT_EQ(TextosDosPassos(vista.textos), kTextosDosPassos);
    EXPECT_TRUE(vista.textos.contains(QStringLiteral("Enviando OS 1 de 1"))) << "the models' own progress shows too";
    EXPECT_EQ(vista.dialogos, QList<DialogoVisto>{kSucesso});
    // The run went over TLS, as the devices' least-privileged user.
    const TMemTable tls = dm->conexao_Remota.query(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_version'"));
    ASSERT_EQ(tls.rowCount(), 1);
    EXPECT_TRUE(tls.asString(0, QStringLiteral("Value")).startsWith(QStringLiteral("TLS")));
    EXPECT_EQ(dm->conexao_Remota.settings().user, servidor->settings().user);

    // The new order reached the server whole, and its number came back.
    const SqlParams porUuid{{QStringLiteral("u"), ordem.uuid}};
    // The server assigned a positive id, and the device's copy of the order was updated to that
    // same number.
    const int numero =
        NoServidor(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = :u"), porUuid).toInt();
    EXPECT_GT(numero, 0);
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = :u"), porUuid).toInt(),
              numero);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT tecnico_uuid FROM ordem_servico WHERE ordem_uuid = :u"), porUuid),
              kTecnico);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT created_by FROM ordem_servico WHERE ordem_uuid = :u"), porUuid),
              TDispositivoController::GetDispositivoKey(7));
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT assinatura_Tec FROM ordem_servico WHERE ordem_uuid = :u"), porUuid)
                  .toByteArray(),
              ordem.assinaturaTec);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT assinatura_Cli FROM ordem_servico WHERE ordem_uuid = :u"), porUuid)
                  .toByteArray(),
              ordem.assinaturaCli);
    // Both item descriptions reached the server, joined with "|" in item order.
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT GROUP_CONCAT(descricao ORDER BY item SEPARATOR '|') FROM "
                                        "ordem_servico_itens WHERE ordem_uuid = :u"),
                         porUuid),
              QStringLiteral("Split 12000 BTU|Mão de obra de instalação"));
    EXPECT_EQ(
        NoServidor(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE ordem_uuid = :u"), porUuid)
            .toByteArray(),
        ordem.foto);

    // What the back office changed arrived on the device.
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT Razao FROM clientes WHERE cliente_uuid = '{CLI-SRV-1}'")),
              QStringLiteral("Padaria Pão Quente Ltda"));
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT descricao FROM produto_servico WHERE prodserver_uuid = '{PS-1}'")),
              QStringLiteral("Split 12000 BTU"));
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = '{OS-SRV-1}'")).toInt(),
              40);
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT descricao FROM ordem_servico_itens WHERE item_uuid = '{IT-SRV-1}'")),
              QStringLiteral("Capacitor 35uF"));
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE item_uuid = "
                                           "'{AN-SRV-1}'"))
                  .toByteArray(),
              fotoServidor);

    // Every mark holds the server's clock read at its group's start, less the safety margin.
    for (const QString& chave : kChaves)
        EXPECT_EQ(DateTimeToSql(Marcas()[chave]).toStdString(), "2029-12-31 23:59:30") << chave.toStdString();

    // OK on the success message closes the screen.
    ASSERT_NE(TTvkMessageDialog::Visible(), nullptr);
    // OK on the success message ends the dialog with mrOk, and the fixture's frmSinc pointer
    // becomes null.
    Tocar(TTvkMessageDialog::Visible()->Button(mrOk));
    EXPECT_EQ(resultado, mrOk);
    EXPECT_TRUE(frmSinc.isNull());
}

// The end of a run shows its summary on the screen. A record set aside turns the final message into
// a warning that names it, and the screen stays with the list; the next clean run says so.
TEST_F(SincronizacaoTelaTest, TheSummaryCountsWhatWentEachWayAndListsWhatWaits)
{
    // Order 40 gets a second item, renumbered to 2 and given a type the device rejects. The
    // warning below quotes the accepted set: 'produto' and 'servico'.
    InserirOrdemServidor(QStringLiteral("{OS-SRV-1}"), 40, QStringLiteral("Troca de capacitor"));
    InserirItemServidor(QStringLiteral("{IT-SRV-1}"), QStringLiteral("{OS-SRV-1}"), QStringLiteral("Capacitor 35uF"));
    InserirItemServidor(QStringLiteral("{IT-BRINDE}"), QStringLiteral("{OS-SRV-1}"), QStringLiteral("Brinde"));
    servidor->admin().exec(
        QStringLiteral("UPDATE ordem_servico_itens SET item = 2, tipo = 'brinde' WHERE item_uuid = '{IT-BRINDE}'"));
    // The complete local order is what makes the sent counts below: one order, two items, one
    // attachment.
    CriarOrdemCompleta();

    TfrmSinc* tela = AbrirTela();
    const ExecucaoVista vista = Sincronizar(tela, {});
    // The warning has a heading line, then one "•" line for each record set aside. Each line names
    // the item, its order number and direction, and the rule it broke.
    const QString aviso = QStringLiteral("Sincronização concluída com pendências.\n• Item «Brinde» da OS 40 (não "
                                         "recebido): valor de tipo não aceito pelo dispositivo (tipo IN ('produto', "
                                         "'servico'))");
    ASSERT_EQ(vista.dialogos.size(), 1);
    EXPECT_EQ(vista.dialogos.at(0).tipo, mtWarning);
    EXPECT_EQ(vista.dialogos.at(0).texto.toStdString(), aviso.toStdString());
    auto* resumo = tela->findChild<QWidget*>(QStringLiteral("lyt_Resumo"));
    ASSERT_NE(resumo, nullptr);
    EXPECT_TRUE(resumo->isVisible());
    const auto numero = [&](const char* nome) { return tela->findChild<QLabel*>(QString::fromLatin1(nome))->text(); };
    // Received orders is 1 (order 40). Received items is 1, because only the accepted item of the
    // two on the server counts.
    EXPECT_EQ(numero("lbl_Enviados_Ordens"), QStringLiteral("1"));
    EXPECT_EQ(numero("lbl_Recebidos_Ordens"), QStringLiteral("1"));
    EXPECT_EQ(numero("lbl_Enviados_Itens"), QStringLiteral("2"));
    EXPECT_EQ(numero("lbl_Recebidos_Itens"), QStringLiteral("1"));
    EXPECT_EQ(numero("lbl_Enviados_Anexos"), QStringLiteral("1"));
    SaveScreenshot(tela, QStringLiteral("sincronizacao-aviso-pendencias"));
    ASSERT_NE(TTvkMessageDialog::Visible(), nullptr);
    Tocar(TTvkMessageDialog::Visible()->Button(mrOk));
    // With a pending record, OK leaves the screen open. The summary then holds exactly one
    // lbl_Pendencia line, starting like the warning's bullet.
    EXPECT_FALSE(frmSinc.isNull()) << "with records waiting the screen stays";
    const QList<QLabel*> linhas = resumo->findChildren<QLabel*>(QStringLiteral("lbl_Pendencia"));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas.at(0)->text().startsWith(QStringLiteral("Item «Brinde» da OS 40 (não recebido)")));
    SaveScreenshot(tela, QStringLiteral("sincronizacao-resumo-pendencias"));

    // The back office mends the item: the next run takes it, and the summary says all went through.
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico_itens SET tipo = 'servico' WHERE item_uuid = '{IT-BRINDE}'"));
    const ExecucaoVista segunda = Sincronizar(tela, {});
    EXPECT_EQ(segunda.dialogos, QList<DialogoVisto>{kSucesso});
    // Only the mended item is new to the device; the rest, fetched again within the mark's margin, is not counted.
    EXPECT_EQ(numero("lbl_Recebidos_Itens"), QStringLiteral("1"));
    EXPECT_EQ(numero("lbl_Recebidos_Ordens"), QStringLiteral("0"));
    // Nothing local was new this time, so both sent counts read zero.
    EXPECT_EQ(numero("lbl_Enviados_Itens"), QStringLiteral("0"));
    const QList<QLabel*> depois = resumo->findChildren<QLabel*>(QStringLiteral("lbl_Pendencia"));
    ASSERT_EQ(depois.size(), 1);
    // The pending list is replaced by a single line saying nothing is left. OK on the success
    // message then closes the screen.
    EXPECT_EQ(depois.at(0)->text(), QStringLiteral("Nenhuma: tudo foi sincronizado."));
    SaveScreenshot(tela, QStringLiteral("sincronizacao-resumo-limpo"));
    Tocar(TTvkMessageDialog::Visible()->Button(mrOk));
    EXPECT_TRUE(frmSinc.isNull());
}

TEST_F(SincronizacaoTelaTest, RunOfTheCheckedGroupsChangesOnlyTheirMarks)
{
    // Per case: the ticks to clear, the step texts expected, the mark keys expected to move, and
    // the server clock to pin.
    struct Caso {
        const char* nome;
        QList<const char*> desmarcar;
        QStringList passos;
        QStringList marcasMudadas;
        const char* relogioServidor;
    };
    const Caso casos[] = {
        {"only users",
         {"Image_Cliente_Check", "Image_ProdutoServico_Check", "Image_Ordemservico_Check"},
         {"baixando funcionários..."},
         {"funcionario"},
         "2031-03-04 05:06:30"},
        {"no group",
         {"Image_Funcionario_Check", "Image_Cliente_Check", "Image_ProdutoServico_Check", "Image_Ordemservico_Check"},
         {},
         {},
         "2031-03-05 00:00:00"},
        {"only products and services",
         {"Image_Funcionario_Check", "Image_Cliente_Check", "Image_Ordemservico_Check"},
         {"baixando Produtos e serviços..."},
         {"produto_servico"},
         "2031-03-06 10:00:59"},
    };
    // The inserted employee is later checked on the device by funcionario_id 3.
    empresa_test::FuncionarioServidor novo{7, 3, QStringLiteral("novo@polar.com.br")};
    novo.updatedOn = QStringLiteral("2030-06-01 00:00:00"); // hired after the activation's mark
    empresa_test::InserirFuncionarioServidor(servidor->admin(), novo);
    // A server client is present in every case, so a final client count of 0 shows that no case
    // downloaded clients.
    InserirClienteServidor(QStringLiteral("{CLI-SRV-1}"), 1, QStringLiteral("Padaria Pão Quente Ltda"));

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Marks are read before each case, so untouched keys are compared with the previous case's
        // result, not with the first state.
        const QMap<QString, QDateTime> antes = Marcas();
        const QDateTime relogio = SqlToDateTime(QString::fromLatin1(c.relogioServidor));
        FixarRelogioServidor(QString::fromLatin1(c.relogioServidor));

        // Each new screen starts with every group checked.
        TfrmSinc* tela = AbrirTela();
        for (const char* marca : c.desmarcar)
            Desmarcar(tela, marca);
        const ExecucaoVista vista = Sincronizar(tela);

        EXPECT_EQ(vista.textos.mid(0, 2), QStringList({"Aguarde...", "Iniciando sincronização..."}));
        EXPECT_EQ(TextosDosPassos(vista.textos), c.passos);
        EXPECT_EQ(vista.dialogos, QList<DialogoVisto>{kSucesso});
        const QMap<QString, QDateTime> depois = Marcas();
        for (const QString& chave : kChaves) {
            // A moved mark is the pinned clock minus 60 seconds; for example, 10:00:59 gives
            // 09:59:59. Every other key keeps its earlier value. In "no group" no step runs, no
            // mark moves, and the run still ends with the success message.
            const QDateTime esperada = c.marcasMudadas.contains(chave) ? relogio.addSecs(-60) : antes[chave];
            EXPECT_EQ(DateTimeToSql(depois[chave]).toStdString(), DateTimeToSql(esperada).toStdString())
                << chave.toStdString();
        }
        // The ticks keep their state while the screen exists.
        for (const char* marca : c.desmarcar)
            EXPECT_TRUE(tela->findChild<TTvkImage*>(QString::fromLatin1(marca))->isHidden()) << marca;

        // Closing with OK nulls frmSinc. The posted deferred deletions are then run, so the old
        // screen is destroyed before the next case opens its own.
        Tocar(TTvkMessageDialog::Visible()->Button(mrOk));
        EXPECT_TRUE(frmSinc.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Only the users' run downloaded anything: the new employee, and no client.
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT email FROM funcionario WHERE funcionario_id = 3")),
              QStringLiteral("novo@polar.com.br"));
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM clientes")).toInt(), 0);
}

using SincronizacaoLayoutTest = GuiTest;

TEST_F(SincronizacaoLayoutTest, ATallScreenRaisesTheRowsForGood)
{
    // The screen is built at its default size, and the exact geometries are checked before any
    // resize.
    auto* tela = new TfrmSinc;
    tela->show();
    auto* centro = tela->findChild<QWidget*>(QStringLiteral("Layout_Centro"));
    auto* botao = tela->findChild<TTvkButton*>(QStringLiteral("btn_sinc"));
    EXPECT_EQ(centro->geometry(), QRect(38, 88, 284, 393));
    EXPECT_EQ(botao->geometry(), QRect(20, 502, 320, 48));
    // At 800 high the centre moves down 45 pixels (88 to 133), and the button sits 20 pixels above
    // the bottom (800 − 48 − 20 = 732).
    tela->resize(360, 800);
    EXPECT_EQ(centro->geometry(), QRect(38, 133, 284, 393));
    EXPECT_EQ(botao->geometry(), QRect(20, 732, 320, 48));
    // Back at 570 high, the centre sits at y 18 instead of its first 88, so the rows stay raised.
    tela->resize(360, 570);
    EXPECT_EQ(centro->y(), 18);
}

TEST_F(SincronizacaoTelaTest, AnsweringNoStartsNothing)
{
    const QMap<QString, QDateTime> antes = Marcas();
    TfrmSinc* tela = AbrirTela();
    QStringList textos;
    // Collects every progress text from before the tap, so any text shown after "No" would be
    // caught.
    QObject::connect(tela, &TfrmSinc::ProgressoMostrado, tela, [&textos](const QString& t) { textos << t; });

    Tocar(tela->findChild<TTvkButton*>(QStringLiteral("btn_sinc")));
    TTvkMessageDialog* confirmacao = TTvkMessageDialog::Visible();
    ASSERT_NE(confirmacao, nullptr);
    // The confirmation asks with this exact text, as an information dialog, and offers both Yes
    // and No.
    EXPECT_EQ(confirmacao->Message(), QStringLiteral("Deseja sincronizar os dados com o servidor ? "));
    EXPECT_EQ(confirmacao->DlgType(), mtInformation);
    EXPECT_NE(confirmacao->Button(mrYes), nullptr);
    Tocar(confirmacao->Button(mrNo));
    // Pending events are processed before checking, so anything queued by the "No" answer has had
    // its chance to run.
    QCoreApplication::processEvents();

    // Nothing started: no run and no overlay backdrop. There is no dialog left and no progress
    // text, the marks are unchanged and the screen stays open.
    EXPECT_FALSE(tela->Executando());
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
    EXPECT_TRUE(textos.isEmpty());
    EXPECT_EQ(Marcas(), antes);
    EXPECT_FALSE(tela->isClosed());
    SaveScreenshot(tela, QStringLiteral("sincronizacao"));
}

// Where the server goes away, and what the run then shows.
struct ServidorPerdido {
    // Name used to label the instantiated case.
    const char* nome;
    // Text the proxy watches for in the traffic; the connection is cut when it appears.
    QByteArray statementCortado;
    // How many leading entries of kTextosDosPassos the failed run shows.
    int passosMostrados;
    QString erroDoPasso; // prefix of the step's own error message; empty when the step raised instead
    DialogoVisto mensagemFinal;
    // Item rows the server holds for the local order right after the failure.
    int itensNoServidorAposFalha;
};

class ServidorPerdidoTest : public SincronizacaoTelaTest, public ::testing::WithParamInterface<ServidorPerdido> {};

TEST_P(ServidorPerdidoTest, RunFailsWithItsMessagesLosesNothingAndTheNextRunCompletes)
{
    const ServidorPerdido& c = GetParam();
    InserirClienteServidor(QStringLiteral("{CLI-SRV-1}"), 1, QStringLiteral("Padaria Pão Quente Ltda"));
    InserirProdutoServidor(QStringLiteral("{PS-1}"), QStringLiteral("Split 12000 BTU"), 1850);
    InserirOrdemServidor(QStringLiteral("{OS-SRV-1}"), 40, QStringLiteral("Troca de capacitor"));
    InserirItemServidor(QStringLiteral("{IT-SRV-1}"), QStringLiteral("{OS-SRV-1}"), QStringLiteral("Capacitor 35uF"));
    InserirAnexoServidor(QStringLiteral("{AN-SRV-1}"), QStringLiteral("{OS-SRV-1}"), PngDeTeste(9));
    const OrdemLocal ordem = CriarOrdemCompleta();
    const QMap<QString, QDateTime> antes = Marcas();

    // The proxy relays to the test server's port, and UsarPorta points the device at the proxy
    // instead.
    TcpProxy proxy(quint16(servidor->settings().port));
    proxy.CortarAoVer(c.statementCortado);
    UsarPorta(proxy.porta());

    TfrmSinc* tela = AbrirTela();
    const ExecucaoVista primeira = Sincronizar(tela);
    EXPECT_TRUE(proxy.cortado());
    // The failed run shows exactly the first passosMostrados step texts, and no later ones.
    EXPECT_EQ(TextosDosPassos(primeira.textos), kTextosDosPassos.mid(0, c.passosMostrados));
    ASSERT_FALSE(primeira.dialogos.isEmpty());
    EXPECT_EQ(primeira.dialogos.last(), c.mensagemFinal);
    // The last dialog seen is also the one still showing.
    EXPECT_EQ(TTvkMessageDialog::Visible()->Message(), c.mensagemFinal.texto) << "the final message is on top";
    // With no step error prefix, only the final message appears. Otherwise two appear: the step's
    // own error first, then the final message.
    if (c.erroDoPasso.isEmpty()) {
        EXPECT_EQ(primeira.dialogos.size(), 1);
    } else {
        ASSERT_EQ(primeira.dialogos.size(), 2);
        EXPECT_TRUE(primeira.dialogos[0].texto.startsWith(c.erroDoPasso)) << primeira.dialogos[0].texto.toStdString();
        EXPECT_EQ(primeira.dialogos[0].tipo, mtError);
    }
    EXPECT_FALSE(tela->isClosed());
    EXPECT_EQ(TLoading::Backdrop(), nullptr);

    // Nothing stored was lost; the groups done before the failure kept their marks, the orders'
    // mark is the one from before the run, even though the order download had moved it.
    const SqlParams porUuid{{QStringLiteral("u"), ordem.uuid}};
    // The local order is intact after the failure: its id, both items, the photo and the client
    // signature.
    EXPECT_GT(NoDispositivo(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = :u"), porUuid).toInt(), 0);
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens WHERE ordem_uuid = :u"), porUuid)
                  .toInt(),
              2);
    EXPECT_EQ(
        NoDispositivo(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE ordem_uuid = :u"), porUuid)
            .toByteArray(),
        ordem.foto);
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT assinatura_Cli FROM ordem_servico WHERE ordem_uuid = :u"), porUuid)
                  .toByteArray(),
              ordem.assinaturaCli);
    // Cut on the item insert, the server has 0 items for the order; cut on the item download, the
    // upload had already put both there.
    EXPECT_EQ(
        NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens WHERE ordem_uuid = :u"), porUuid).toInt(),
        c.itensNoServidorAposFalha);
    const QMap<QString, QDateTime> aposFalha = Marcas();
    // The orders mark equals its value from before the run, while clients and products, done
    // before the failure, moved.
    EXPECT_EQ(aposFalha["ordens"], antes["ordens"]);
    EXPECT_NE(aposFalha["clientes"], antes["clientes"]);
    EXPECT_NE(aposFalha["produto_servico"], antes["produto_servico"]);

    // The server is back: the user reads both messages, and the next run completes the work.
    FecharDialogos(tela);
    proxy.Reabrir();
    const ExecucaoVista segunda = Sincronizar(tela);
    EXPECT_EQ(TextosDosPassos(segunda.textos), kTextosDosPassos);
    EXPECT_EQ(segunda.dialogos, QList<DialogoVisto>{kSucesso});
    EXPECT_EQ(
        NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens WHERE ordem_uuid = :u"), porUuid).toInt(),
        2);
    EXPECT_EQ(
        NoServidor(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE ordem_uuid = :u"), porUuid)
            .toByteArray(),
        ordem.foto);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT assinatura_Tec FROM ordem_servico WHERE ordem_uuid = :u"), porUuid)
                  .toByteArray(),
              ordem.assinaturaTec);
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT descricao FROM ordem_servico_itens WHERE item_uuid = '{IT-SRV-1}'")),
              QStringLiteral("Capacitor 35uF"));
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE item_uuid = '{AN-SRV-1}'"))
                  .toInt(),
              1);
    // Only a completed run moves the orders mark past its earlier value.
    EXPECT_GT(Marcas()["ordens"], antes["ordens"]);
}

// The empty first argument leaves the suite without a prefix, and each case is named by its nome
// field.
INSTANTIATE_TEST_SUITE_P(, ServidorPerdidoTest,
                         ::testing::Values(
                             // The upload step catches the failure and reports it; the run then names the connection.
                             ServidorPerdido{"WhileSendingItems", "INSERT INTO ordem_servico_itens", 9,
                                             QStringLiteral("Falha ao enviar: "), kFalhaConexao, 0},
                             // The item download lets the failure out; the run reports an unexpected error.
                             ServidorPerdido{"WhileReceivingItems",
                                             "FROM ordem_servico_itens f JOIN",
                                             10,
                                             {},
                                             {QStringLiteral("Erro na sincronização, solicite suporte.."), mtError},
                                             2}),
                         [](const ::testing::TestParamInfo<ServidorPerdido>& caso) {
                             return std::string(caso.param.nome);
                         });
