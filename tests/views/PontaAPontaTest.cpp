// The whole product on two devices of one company against the real central database, driven only
// through the screens from the start screen on: technician A activates, logs in, synchronises, creates
// an order with items, a photo, a PDF and a recording, starts it, collects both signatures, concludes it
// and synchronises; the server then holds exactly that order, and a change made there by the back office
// reaches A on the next run. Technician B's device receives none of it. On the way it walks what the
// README asks a new user to try (the list's filters, the pickers, the report) and pictures each step;
// CTest runs it once more on a real X server.
#include "AnexosTestSupport.h"
#include "AssinaturaTestSupport.h"
#include "ItensOrdemFixture.h"
#include "ShellTestSupport.h"
#include "SincronizacaoTestFixture.h"
#include "TelaComBancoFixture.h"

#include "../models/EmpresaTestSupport.h"
#include "app/Application.h"
#include "app/FrmSplash.h"
#include "db/Tdm.h"
#include "support/MySqlTestDatabase.h"
#include "support/TempHome.h"
#include "ui/TvkRectangle.h"
#include "ui/AudioTestSupport.h"
#include "ui/Dialogs.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkDrawer.h"
#include "ui/TvkImage.h"
#include "ui/TvkMemo.h"
#include "ui/TvkTabControl.h"
#include "views/BotaoImagem.h"
#include "views/FrameCliente.h"
#include "views/FrameItensOrdem.h"
#include "views/FrameOrdem.h"
#include "views/FrmColetarAssinaturas.h"
#include "views/FrmGerenciarOrdem.h"
#include "views/FrmGerenciarOrdemItens.h"
#include "views/FrmHome.h"
#include "views/FrmListarClientes.h"
#include "views/FrmListarOrdemAnexos.h"
#include "views/FrmListarOrdemItens.h"
#include "views/FrmListarOrdens.h"
#include "views/FrmLogin.h"
#include "views/FrmRelatorioOrdem.h"
#include "views/FrmSincronizacao.h"
#include "views/IncrementalList.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <utility>

namespace {

// Company of the server database. Every server row inserted below carries it, and the sequenciais
// check near the end names it as 7 literally.
constexpr int kEmpresa = 7;
// Typed on the login's maintenance page to bind the device to the company; it is the same value
// InserirEmpresaServidor stores.
const QString kCnpj = QStringLiteral("12ABC34501DE35");
const QString kCliente = QStringLiteral("{CLI-SRV-1}");
// Employee UUIDs the home screen is expected to report after each login. B's order on the server
// is assigned to kTecnicoB.
const QString kTecnicoA = QStringLiteral("{F-7-1}");
const QString kTecnicoB = QStringLiteral("{F-7-2}");
// B's order, made by the back office. It must reach B's device whole and never reach A's.
const QString kOrdemB = QStringLiteral("{OS-SRV-B}");
// The only dialog a successful run may show, compared by text and message type.
const DialogoVisto kSucesso{QStringLiteral("Sincronização concluida com sucesso.."), mtInformation};

// What each technician types on the login screen; PrepararServidor stores the same pair on the
// server.
struct Tecnico {
    QString email;
    QString senha;
};
const Tecnico kA{QStringLiteral("ana.souza@polar.com.br"), QStringLiteral("gelo2026")};
const Tecnico kB{QStringLiteral("bruno.lima@polar.com.br"), QStringLiteral("frio4321")};

// Gives null and records a failure both when the screen is gone and when no child has that name. A
// lost screen then fails the step instead of calling findChild on null.
template <class T>
T* Controle(QWidget* tela, const char* nome)
{
    T* controle = tela ? tela->findChild<T*>(QString::fromLatin1(nome)) : nullptr;
    EXPECT_NE(controle, nullptr) << nome;
    return controle;
}

// Untyped overload for taps and typing, which need no particular widget class.
QWidget* Controle(QWidget* tela, const char* nome)
{
    return Controle<QWidget>(tela, nome);
}

// Waits until the screen behind the reference is up and laid out, as the user gets to see it.
template <class T>
T* Aberta(const QPointer<T>& tela)
{
    // Screens appear after taps whose effects land later, so this waits for the reference to be
    // set and the screen shown.
    EXPECT_TRUE(WaitUntil([&tela] { return tela && tela->isVisible(); }));
    // The reference is still null when the wait timed out.
    if (!tela)
        return nullptr;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(tela));
    // Flushes pending layout requests, so geometry checks and screenshots see the final layout.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return tela;
}

class PontaAPontaTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Checked before anything touches the central MySQL database.
        REQUIRE_MYSQL();
        InicializarAplicacao();
        // The recording attachment needs a working microphone, so without one the test fails at
        // setup.
        ASSERT_TRUE(ExigirMicrofone());
        // Points the program at the test's own local web server through the environment.
        ambiente.Set("TARVIK_PROBE_URL", web.Url());
        // The working audio file lives in the system's temporary folder: one of the test's own.
        ambiente.Set("TMPDIR", temporaria.path().toUtf8());
        // A new server database for kEmpresa in each test. It is reset in TearDown only after the
        // program has ended.
        servidor = std::make_unique<MySqlTestDatabase>(kEmpresa);
        PrepararServidor();
    }

    void TearDown() override
    {
        // The program ends first, so the device closes its central connection before the server
        // database is dropped.
        EncerrarPrograma();
        servidor.reset();
        GuiTest::TearDown();
    }

    // What the back office has on the server before any device: the company, its two technicians, a
    // client, the catalogue, the order counter, and an order of technician B with an item and a photo.
    void PrepararServidor()
    {
        TMySqlConnection& admin = servidor->admin();
        empresa_test::InserirEmpresaServidor(admin, kEmpresa, kCnpj, QStringLiteral("Polar Refrigeração"));
        // Employee 1 is A and employee 2 is B. The displayed names are set after construction.
        empresa_test::FuncionarioServidor a{kEmpresa, 1, kA.email, kA.senha};
        a.nome = QStringLiteral("Ana Souza");
        empresa_test::FuncionarioServidor b{kEmpresa, 2, kB.email, kB.senha};
        b.nome = QStringLiteral("Bruno Lima");
        empresa_test::InserirFuncionarioServidor(admin, a);
        empresa_test::InserirFuncionarioServidor(admin, b);
        admin.exec(QStringLiteral("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao, Fantasia, "
                                  "Cidade, UF) VALUES (:emp, 1, :uuid, 'Padaria Pão Quente Ltda', 'Pão Quente', "
                                  "'Campinas', 'SP')"),
                   {{QStringLiteral("emp"), kEmpresa}, {QStringLiteral("uuid"), kCliente}});
        // The insertion order is not the picker's: the picker sorts by description. "Capacitor 35
        // uF" sorts before "Limpeza do evaporador", so position 0 is the capacitor and position 1
        // the cleaning.
        const struct {
            const char* uuid;
            const char* tipo;
            const char* descricao;
            double valor;
        } catalogo[] = {{"{PS-1}", "produto", "Capacitor 35 uF", 42.9},
                        {"{PS-2}", "servico", "Limpeza do evaporador", 180}};
        for (const auto& p : catalogo)
            admin.exec(QStringLiteral("INSERT INTO produto_servico (empresa_id, prodserver_uuid, tipo, descricao, "
                                      "valor_unitario) VALUES (:emp, :uuid, :tipo, :descricao, :valor)"),
                       {{QStringLiteral("emp"), kEmpresa},
                        {QStringLiteral("uuid"), QString::fromLatin1(p.uuid)},
                        {QStringLiteral("tipo"), QString::fromLatin1(p.tipo)},
                        {QStringLiteral("descricao"), QString::fromUtf8(p.descricao)},
                        {QStringLiteral("valor"), p.valor}});
        // The company has numbered 41 orders so far.
        admin.exec(QStringLiteral("INSERT INTO sequenciais (empresa_id, tabela, ultimo) VALUES (:emp, "
                                  "'ordem_servico', 41)"),
                   {{QStringLiteral("emp"), kEmpresa}});
        // B's order takes id 40, below the counter of 41, so the only number the server can give
        // A's order is 41 + 1 = 42.
        admin.exec(QStringLiteral("INSERT INTO ordem_servico (empresa_id, id, ordem_uuid, cliente_uuid, tecnico_uuid, "
                                  "status, descricao, created_by) VALUES (:emp, 40, :uuid, :cli, :tec, 'ABERTA', "
                                  "'Revisão da câmara fria', 'retaguarda')"),
                   {{QStringLiteral("emp"), kEmpresa},
                    {QStringLiteral("uuid"), kOrdemB},
                    {QStringLiteral("cli"), kCliente},
                    {QStringLiteral("tec"), kTecnicoB}});
        // With this item and the photo below, each of the three order tables holds one row of B's.
        // Device B must receive all three rows, and device A none.
        admin.exec(QStringLiteral("INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, "
                                  "tipo, descricao, valor_unitario, quantidade) VALUES (1, '{IT-SRV-B}', :ordem, "
                                  "'{PS-2}', 'servico', 'Limpeza do evaporador', 180, 1)"),
                   {{QStringLiteral("ordem"), kOrdemB}});
        admin.exec(QStringLiteral("INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, "
                                  "arquivo_anexo) VALUES (1, '{AN-SRV-B}', :ordem, 'foto', 'Placa', :arquivo)"),
                   {{QStringLiteral("ordem"), kOrdemB}, {QStringLiteral("arquivo"), ImagemPng(60)}});
    }

    // A device's program starts in a data folder of its own: the start screen makes the data module
    // and opens the central connection, then the login screen takes its place.
    void IniciarPrograma()
    {
        // Each start gets a new data folder. Device B therefore starts with none of device A's
        // local data.
        home = std::make_unique<TempHome>();
        FrmSplash = new TFrmSplash;
        FrmSplash->show();
        // The start screen makes the data module and hands over to the login. Success means the
        // login is visible and the start screen's reference has cleared.
        ASSERT_TRUE(WaitUntil([] { return frmLogin && frmLogin->isVisible() && !FrmSplash; }));
        ASSERT_NE(dm, nullptr);
        EXPECT_TRUE(dm->conexao_Remota.isConnected());
    }

    // The device's program ends: its windows go, and its data module with them.
    void EncerrarPrograma()
    {
        // Tearing the GUI harness down and setting it up again closes this device's windows and
        // leaves a fresh harness for the next start, while the test goes on.
        GuiTest::TearDown();
        GuiTest::SetUp();
        if (dm) {
            // The central connection is closed before the data module that owns it is freed.
            dm->conexao_Remota.close();
            FreeDataModule();
        }
        // Deletes the device's data folder. On an empty pointer reset does nothing, so a second
        // call only repeats the GUI reset.
        home.reset();
    }

    // Binds the device to the company by its CNPJ and logs the technician in, on the login screen.
    void AtivarEEntrar(const Tecnico& tecnico)
    {
        TfrmLogin* login = frmLogin;
        auto* paginas = Controle<TTvkTabControl>(login, "TabControl_Login");
        // An unactivated device must open on page 0; any other page would make the typing below
        // land on the wrong controls.
        ASSERT_EQ(paginas->TabIndex(), 0) << "a new device starts on the maintenance page";
        Digitar(Controle(login, "Edit_ConfigCnpj"), kCnpj);
        SaveScreenshot(login, QStringLiteral("roteiro-1-ativacao"));
        Tocar(Controle(login, "sbtn_verificaDispositivo"));
        // Verification runs in the background. The wait lasts until the login is no longer busy
        // and has moved to page 1. An open dialog at that point would be an error message.
        ASSERT_TRUE(WaitUntil([&] { return !login->Ocupado() && paginas->TabIndex() == 1; }));
        EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);

        Digitar(Controle(login, "edt_email_login"), tecnico.email);
        Digitar(Controle(login, "edt_senha_login"), tecnico.senha);
        Tocar(Controle(login, "Image_NCheck"));
        SaveScreenshot(login, QStringLiteral("roteiro-2-login"));
        Tocar(Controle(login, "SpeedButtonLogin"));
        // A good login shows the home screen and clears the login screen's reference.
        ASSERT_TRUE(WaitUntil([] { return FrmMain && FrmMain->isVisible() && !frmLogin; }));
    }

    // Taps an entry of the home screen's drawer, opening the drawer first when it is closed.
    static void Menu(const char* entrada)
    {
        // The drawer button is tapped only when the drawer is closed. The wait for the slide to
        // stop lets the entry's tap land where the entry ends up.
        if (!FrmMain->mtvMenuHome()->IsShowed()) {
            Tocar(Controle(FrmMain, "SpeedButton_MenuPrincipal"));
            ASSERT_TRUE(WaitUntil([] { return !FrmMain->mtvMenuHome()->Sliding(); }));
        }
        Tocar(Controle(FrmMain, entrada));
    }

    // Narrows the list to one status and widens its range back to the day given, through the filters'
    // own controls, then searches.
    static void Filtrar(TFrmListarOrdens* lista, int status, const QDate& desde)
    {
        // The status is a combo index. The test's own calls use 1 and 3, described in its body as
        // open and concluded orders.
        Escolher(Controle<QComboBox>(lista, "cbbx_OrdemStatus"), status);
        MudarData(Controle<QDateEdit>(lista, "dte_Ini"), desde);
        Tocar(Controle(lista, "SpeedButton_BuscaOS"));
        ASSERT_TRUE(EsperarCarga(lista->Lista()));
    }

    static bool ListaVaziaAvisada(TFrmListarOrdens* lista)
    {
        const auto* aviso = Controle<QLabel>(lista, "lblListaVazia");
        // The notice counts only when it is visible and has exactly this text.
        return aviso && aviso->isVisible() && aviso->text() == QStringLiteral("Nenhuma ordem de serviço neste período.");
    }

    // A complete run from the home screen's "Sincronizar": it must end with the success message, whose
    // OK closes the screen; the screenshot, when one is asked for, is taken before.
    void SincronizarPeloMenu(const QString& screenshot = {})
    {
        Menu("speSincronizar");
        TfrmSinc* tela = Aberta(frmSinc);
        ASSERT_NE(tela, nullptr);
        const ExecucaoVista vista = Sincronizar(tela);
        // Exactly one dialog, the success message; any error dialog seen during the run fails
        // here.
        EXPECT_EQ(vista.dialogos, QList<DialogoVisto>{kSucesso});
        if (!screenshot.isEmpty())
            SaveScreenshot(tela, screenshot);
        // The success dialog is still waiting, and its OK is what closes the synchronisation
        // screen.
        TTvkMessageDialog* sucesso = TTvkMessageDialog::Visible();
        ASSERT_NE(sucesso, nullptr);
        Tocar(sucesso->Button(mrOk));
        ASSERT_TRUE(WaitUntil([] { return frmSinc.isNull(); }));
    }

    // Opens the order list from the home screen and waits for its first page.
    static TFrmListarOrdens* AbrirOrdens()
    {
        Menu("sbtn_OrdensServico");
        TFrmListarOrdens* lista = Aberta(FrmListarOrdens);
        // With a null list the && skips the wait, and the caller gets null to check.
        EXPECT_TRUE(lista && EsperarCarga(lista->Lista()));
        return lista;
    }

    static QList<TFrameOrdem*> CardsDeOrdens(TFrmListarOrdens* lista)
    {
        return CardsDe<TFrameOrdem>(lista->ScrollBoxOrdens);
    }

    // Opens the details of the list's only order.
    static TFrmGerenciarOrdem* AbrirDetalhes(TFrmListarOrdens* lista)
    {
        // Waits out any reload first, as after an editor closes and the list refreshes.
        EXPECT_TRUE(EsperarCarga(lista->Lista()));
        const QList<TFrameOrdem*> cards = CardsDeOrdens(lista);
        // Records a failure unless there is exactly one card, yet still opens the first one when
        // there are more.
        EXPECT_EQ(cards.size(), 1);
        if (cards.isEmpty())
            return nullptr;
        Tocar(cards.first()->btnDetalhes);
        return Aberta(FrmGerenciarOrdem);
    }

    // The new order through the list's plus: the client from the picker, the typed description, saved.
    static void CriarOrdem(TFrmListarOrdens* lista, const QString& descricao)
    {
        Tocar(Controle(lista, "SpeedButton_NovaOS"));
        TFrmGerenciarOrdem* editor = Aberta(FrmGerenciarOrdem);
        ASSERT_NE(editor, nullptr);
        // The list's plus must open the editor in new-order mode, not on an existing order.
        ASSERT_EQ(editor->Acao(), TFrmGerenciarOrdem::AcaoNova);
        Tocar(editor->sbtn_PesquisarCliente);
        TFrmListarClientes* clientes = Aberta(FrmListarClientes);
        ASSERT_NE(clientes, nullptr);
        ASSERT_TRUE(EsperarCarga(clientes->Lista()));
        const QList<TFrameCliente*> cards = CardsDe<TFrameCliente>(clientes->ScrollBoxClientes());
        // The server holds a single client, so the picker must show a single card.
        ASSERT_EQ(cards.size(), 1);
        SaveScreenshot(clientes, QStringLiteral("seletor-clientes"));
        Tocar(cards.first()->btnSelecionar);
        // Choosing a client closes the picker and puts the client's corporate name on the editor.
        ASSERT_TRUE(WaitUntil([] { return FrmListarClientes.isNull(); }));
        EXPECT_EQ(editor->lblClienteNome->text(), QStringLiteral("Padaria Pão Quente Ltda"));
        Digitar(editor->mm_descricao, descricao);
        SaveScreenshot(editor, QStringLiteral("roteiro-4-nova-ordem"));
        Tocar(editor->sbtn_Salvar);
        // Saving closes the editor and the list reloads; the wait keeps the next step off the old
        // cards.
        ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));
        ASSERT_TRUE(EsperarCarga(lista->Lista()));
    }

    // One item from the catalogue entry at that position, with the quantity raised by the plus.
    static void AdicionarItem(TFrmListarOrdemItens* itens, int posicao, int somas)
    {
        Tocar(Controle(itens, "sbtn_AddNovo"));
        TFrmGerenciarOrdemItens* editor = Aberta(FrmGerenciarOrdemItens);
        ASSERT_NE(editor, nullptr);
        EscolherNoCatalogo(editor, posicao, QStringLiteral("seletor-produtos"));
        // Each plus adds one to the quantity, which starts at one: one tap gives 2 × 42,90 = 85,80
        // for the capacitor.
        for (int i = 0; i < somas; ++i)
            Tocar(Controle(editor, "sbtn_Qtde_Soma"));
        Tocar(Controle(editor, "sbtn_Salvar"));
        ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdemItens.isNull(); }));
        ASSERT_TRUE(EsperarCarga(itens->Lista()));
    }

    // Presses the status button of the order's details, whose caption names the next step.
    static void AvancarStatus(TFrmGerenciarOrdem* editor, const QString& textoEsperado)
    {
        EXPECT_EQ(editor->sbtn_AcaoOrdemStatus->text(), textoEsperado);
        Tocar(editor->sbtn_AcaoOrdemStatus);
    }

    // NoServidor reads one value through the server's admin connection, NoDispositivo through the
    // device's local connection. This lets every column be compared side by side.
    QVariant NoServidor(const QString& sql, const SqlParams& params = {})
    {
        return servidor->admin().scalar(sql, params);
    }
    static QVariant NoDispositivo(const QString& sql, const SqlParams& params = {})
    {
        return dm->conexao.scalar(sql, params);
    }

    ScopedEnv ambiente;
    KeepOverlayColour corDoOverlay;
    LocalWebServer web;
    // Holds the files the test attaches; through TMPDIR it is also where the recording's working
    // file goes.
    QTemporaryDir temporaria;
    // Made only after the MySQL check, and reset in TearDown after the program has ended.
    std::unique_ptr<MySqlTestDatabase> servidor;
    // The device's data folder, replaced on each program start and deleted when the program ends.
    std::unique_ptr<TempHome> home;
};

} // namespace

TEST_F(PontaAPontaTest, AnOrderMadeOnOneDeviceReachesTheServerWholeComesBackChangedAndStaysOffTheOtherDevice)
{
    // The same bytes are written to files for the attachment picker and later compared with the
    // device's and the server's rows.
    const QByteArray foto = ImagemPng(480);
    const QByteArray pdf = DocumentoPdf();
    const QString arquivoFoto = QDir(temporaria.path()).filePath(QStringLiteral("compressor.png"));
    const QString arquivoPdf = QDir(temporaria.path()).filePath(QStringLiteral("laudo.pdf"));
    // Written to disk because the attachment screen takes a path, not bytes.
    for (const auto& [nome, bytes] : {std::pair{arquivoFoto, foto}, std::pair{arquivoPdf, pdf}}) {
        QFile arquivo(nome);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
    }

    // Device A: activation, login, and a first run that brings the client and the catalogue.
    IniciarPrograma();
    AtivarEEntrar(kA);
    EXPECT_EQ(FrmMain->Funcionario_uuid(), kTecnicoA);
    // This first run brings the client and the catalogue, which the new order's pickers need.
    SincronizarPeloMenu(QStringLiteral("roteiro-3-sincronizacao"));

    // The order, its two items and its three attachments.
    TFrmListarOrdens* lista = AbrirOrdens();
    ASSERT_NE(lista, nullptr);
    // B's order is on the server already, yet A's list stays empty.
    EXPECT_TRUE(CardsDeOrdens(lista).isEmpty()) << "B's order is not A's";
    EXPECT_TRUE(ListaVaziaAvisada(lista));
    SaveScreenshot(lista, QStringLiteral("roteiro-4-lista-vazia"));
    CriarOrdem(lista, QStringLiteral("Câmara fria do açougue não gela"));
    TFrmGerenciarOrdem* editor = AbrirDetalhes(lista);
    ASSERT_NE(editor, nullptr);
    // Read before the server numbers the order. Every later query on either side finds the order
    // by this UUID.
    const QString uuid = editor->Ordem_Uuid();
    // Typed in mixed case, the description comes back upper-cased.
    EXPECT_EQ(editor->mm_descricao->toPlainText(), QStringLiteral("CÂMARA FRIA DO AÇOUGUE NÃO GELA"));
    EXPECT_EQ(editor->lbl_ID_OS->text(), QStringLiteral("000000")) << "no number before the server gives one";

    Tocar(editor->sbtn_AdItemOrdem);
    TFrmListarOrdemItens* itens = Aberta(FrmListarOrdemItens);
    ASSERT_NE(itens, nullptr);
    ASSERT_TRUE(EsperarCarga(itens->Lista()));
    // Position 0 is the capacitor and position 1 the cleaning, by the picker's sort on
    // description.
    AdicionarItem(itens, 0, 1); // two capacitors
    AdicionarItem(itens, 1, 0); // one cleaning
    const QList<TFrameItensOrdem*> cardsDeItens = CardsDe<TFrameItensOrdem>(itens->ScrollBoxClientes());
    ASSERT_EQ(cardsDeItens.size(), 2);
    // 2 × 42,90 = 85,80 and 1 × 180 = 180,00, shown with a decimal comma and two decimals.
    EXPECT_EQ(cardsDeItens[0]->lblTotal->text(), QStringLiteral("85,80"));
    EXPECT_EQ(cardsDeItens[1]->lblTotal->text(), QStringLiteral("180,00"));
    // On the item list this button closes the screen and goes back to the details.
    Tocar(Controle(itens, "SpeedButton_MenuPrincipal"));
    ASSERT_TRUE(WaitUntil([] { return FrmListarOrdemItens.isNull(); }));

    Tocar(editor->sbtn_Anexos);
    TFrmListarOrdemAnexos* anexos = Aberta(FrmListarOrdemAnexos);
    ASSERT_NE(anexos, nullptr);
    ASSERT_TRUE(EsperarCarga(anexos->Lista()));
    // Positions 0, 2 and 1 give a photo from a file, a PDF from a file and, with no path, a
    // recording. The device rows checked later come out in that order: photo, PDF, audio.
    AdicionarAnexo(anexos, 0, arquivoFoto);
    AdicionarAnexo(anexos, 2, arquivoPdf);
    AdicionarAnexo(anexos, 1, QString());
    EXPECT_EQ(anexos->ScrollBoxClientes()->Cards().size(), 3);
    Tocar(Controle(anexos, "SpeedButton_MenuPrincipal"));
    ASSERT_TRUE(WaitUntil([] { return FrmListarOrdemAnexos.isNull(); }));

    // Started, then concluded with both signatures drawn on the pad.
    AvancarStatus(editor, QStringLiteral("🟢 Iniciar Atendimento"));
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));
    editor = AbrirDetalhes(lista);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->lblStatus->text(), QStringLiteral("🟡 Em andamento"));
    // Concluding opens the signature screen instead of closing the details.
    AvancarStatus(editor, QStringLiteral("🟡 Concluir Atendimento"));
    TFrmColetarAssinaturas* assinaturas = Aberta(FrmColetarAssinaturas);
    ASSERT_NE(assinaturas, nullptr);
    // The technician signs first, then the client.
    AssinarEConfirmar(assinaturas, "sbtn_ColetaAssTecnico");
    AssinarEConfirmar(assinaturas, "sbtn_ColetaAssCliente");
    // Leaving the signature screen also closes the details beneath it; the wait covers both.
    Tocar(Controle<TTvkImage>(assinaturas, "img_voltar"));
    ASSERT_TRUE(WaitUntil([] { return FrmColetarAssinaturas.isNull() && FrmGerenciarOrdem.isNull(); }));

    editor = AbrirDetalhes(lista);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->lblStatus->text(), QStringLiteral("✅ Concluída"));
    EXPECT_EQ(editor->sbtn_AcaoOrdemStatus->text(), QStringLiteral("✅ Ordem Concluída"));
    // A concluded order has no next step, so the button is disabled.
    EXPECT_FALSE(editor->sbtn_AcaoOrdemStatus->isEnabled());
    SaveScreenshot(editor, QStringLiteral("ponta-a-ponta-ordem-concluida"));
    Tocar(Controle(editor, "sbtn_voltar"));
    ASSERT_TRUE(WaitUntil([] { return FrmGerenciarOrdem.isNull(); }));

    // The filters: a month back, only open orders, finds none; only concluded ones finds it.
    const QDate mesPassado = QDate::currentDate().addMonths(-1);
    // The order was created today, inside a range that starts a month back. Filter 1 then finds
    // nothing only because the order is concluded.
    Filtrar(lista, 1, mesPassado);
    EXPECT_TRUE(CardsDeOrdens(lista).isEmpty());
    EXPECT_TRUE(ListaVaziaAvisada(lista));
    // Filter 3 finds it, and the chosen start date stays in the control after the search.
    Filtrar(lista, 3, mesPassado);
    ASSERT_EQ(CardsDeOrdens(lista).size(), 1);
    EXPECT_FALSE(ListaVaziaAvisada(lista));
    EXPECT_EQ(Controle<QDateEdit>(lista, "dte_Ini")->date(), mesPassado);
    SaveScreenshot(lista, QStringLiteral("ordens-periodo-ampliado"));
    Tocar(Controle(lista, "sbtn_voltar"));
    ASSERT_TRUE(WaitUntil([] { return FrmListarOrdens.isNull(); }));

    // The run that sends it.
    SincronizarPeloMenu(QStringLiteral("ponta-a-ponta-sincronizacao"));

    // The server holds exactly that order, numbered by the company's counter.
    const SqlParams porUuid{{QStringLiteral("u"), uuid}};
    const SqlParams porTecnico{{QStringLiteral("t"), kTecnicoA}};
    // One order of A's and two in all, B's and A's: the run added exactly one row to the server.
    EXPECT_EQ(
        NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico WHERE tecnico_uuid = :t"), porTecnico).toInt(),
        1);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico")).toInt(), 2);
    // 41 on the counter + 1 = 42, and the counter itself has moved to 42.
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = :u"), porUuid).toInt(), 42);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT ultimo FROM sequenciais WHERE empresa_id = 7 AND tabela = "
                                        "'ordem_servico'"))
                  .toInt(),
              42);
    // The run brought the server's number back to the device too.
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT id FROM ordem_servico WHERE ordem_uuid = :u"), porUuid).toInt(), 42);
    // Each column is compared as text between the two sides.
    for (const char* coluna : {"empresa_id", "cliente_uuid", "tecnico_uuid", "status", "descricao", "created_by"}) {
        const QString c = QString::fromLatin1(coluna);
        EXPECT_EQ(
            NoServidor(QStringLiteral("SELECT %1 FROM ordem_servico WHERE ordem_uuid = :u").arg(c), porUuid).toString(),
            NoDispositivo(QStringLiteral("SELECT %1 FROM ordem_servico WHERE ordem_uuid = :u").arg(c), porUuid)
                .toString())
            << coluna;
    }
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT status FROM ordem_servico WHERE ordem_uuid = :u"), porUuid),
              QStringLiteral("CONCLUIDA"));
    QStringList datas;
    // The device stores each date as 19-character text such as yyyy-MM-dd HH:mm:ss. DATE_FORMAT
    // gives the server's value in that same shape, so the two can be compared as strings.
    for (const char* coluna : {"data_inicio", "data_concluida"}) {
        const QString c = QString::fromLatin1(coluna);
        const QString local =
            NoDispositivo(QStringLiteral("SELECT %1 FROM ordem_servico WHERE ordem_uuid = :u").arg(c), porUuid)
                .toString();
        datas << local;
        EXPECT_EQ(local.size(), 19) << coluna << " stamped on the device";
        EXPECT_EQ(NoServidor(QStringLiteral("SELECT DATE_FORMAT(%1, '%Y-%m-%d %H:%i:%s') FROM ordem_servico WHERE "
                                            "ordem_uuid = :u")
                                 .arg(c),
                             porUuid)
                      .toString(),
                  local)
            << coluna;
    }
    ASSERT_EQ(datas.size(), 2);
    // That fixed-width format sorts as time does, so a string comparison shows the order of the
    // two events.
    EXPECT_LE(datas[0], datas[1]) << "started before it was concluded";
    for (const char* coluna : {"assinatura_Tec", "assinatura_Cli"}) {
        const QString c = QString::fromLatin1(coluna);
        const QByteArray local =
            NoDispositivo(QStringLiteral("SELECT %1 FROM ordem_servico WHERE ordem_uuid = :u").arg(c), porUuid)
                .toByteArray();
        // The signatures are stored as PNG bytes, checked on their signature's first bytes.
        EXPECT_TRUE(local.startsWith("\x89PNG\r\n")) << coluna;
        EXPECT_EQ(NoServidor(QStringLiteral("SELECT %1 FROM ordem_servico WHERE ordem_uuid = :u").arg(c), porUuid)
                      .toByteArray(),
                  local)
            << coluna;
    }

    // Its items with their totals, and its attachments byte for byte.
    const TMemTable itensServidor = servidor->admin().query(
        QStringLiteral("SELECT i.item_uuid, i.descricao, i.quantidade, i.valor_unitario, i.total FROM "
                       "ordem_servico_itens i JOIN ordem_servico o ON o.ordem_uuid = i.ordem_uuid WHERE "
                       "o.tecnico_uuid = :t ORDER BY i.item"),
        porTecnico);
    // The join on technician keeps B's server item out, leaving A's two items ordered by item
    // number.
    ASSERT_EQ(itensServidor.rowCount(), 2);
    const struct {
        const char* descricao;
        double quantidade, valor, total;
    } itensEsperados[] = {{"Capacitor 35 uF", 2, 42.9, 85.8}, {"Limpeza do evaporador", 1, 180, 180}};
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(itensServidor.asString(r, QStringLiteral("descricao")),
                  QString::fromUtf8(itensEsperados[r].descricao));
        EXPECT_DOUBLE_EQ(itensServidor.asFloat(r, QStringLiteral("quantidade")), itensEsperados[r].quantidade);
        EXPECT_DOUBLE_EQ(itensServidor.asFloat(r, QStringLiteral("valor_unitario")), itensEsperados[r].valor);
        EXPECT_DOUBLE_EQ(itensServidor.asFloat(r, QStringLiteral("total")), itensEsperados[r].total);
        // Each server item's UUID must belong to A's order on the device as well.
        EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT ordem_uuid FROM ordem_servico_itens WHERE item_uuid = :i"),
                                {{QStringLiteral("i"), itensServidor.asString(r, QStringLiteral("item_uuid"))}}),
                  uuid);
    }
    // Ordered by item, which follows the order the attachments were added in: photo, PDF,
    // recording.
    const TMemTable anexosLocais = dm->conexao.query(
        QStringLiteral("SELECT item_uuid, tipo, arquivo_anexo FROM ordem_servico_anexos WHERE ordem_uuid = :u ORDER "
                       "BY item"),
        porUuid);
    ASSERT_EQ(anexosLocais.rowCount(), 3);
    EXPECT_EQ(anexosLocais.asBytes(0, QStringLiteral("arquivo_anexo")), foto);
    EXPECT_EQ(anexosLocais.asBytes(1, QStringLiteral("arquivo_anexo")), pdf);
    EXPECT_EQ(anexosLocais.asString(2, QStringLiteral("tipo")), QStringLiteral("audio"));
    // The recording is stored as a RIFF file.
    EXPECT_TRUE(anexosLocais.asBytes(2, QStringLiteral("arquivo_anexo")).startsWith("RIFF"));
    EXPECT_EQ(
        NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE ordem_uuid = :u"), porUuid).toInt(),
        3);
    for (int r = 0; r < anexosLocais.rowCount(); ++r) {
        // Each attachment is matched on the server by its own item UUID and compared byte for
        // byte.
        EXPECT_EQ(NoServidor(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE item_uuid = :i AND "
                                            "ordem_uuid = :u"),
                             {{QStringLiteral("i"), anexosLocais.asString(r, QStringLiteral("item_uuid"))},
                              {QStringLiteral("u"), uuid}})
                      .toByteArray(),
                  anexosLocais.asBytes(r, QStringLiteral("arquivo_anexo")))
            << anexosLocais.asString(r, QStringLiteral("tipo")).toStdString();
    }

    // The back office changes the order; A's next run brings the change to the editor.
    const QString descricaoRetaguarda = QStringLiteral("CÂMARA FRIA DO AÇOUGUE NÃO GELA - TROCAR TAMBÉM O TERMOSTATO");
    // Changed straight on the server, as the back office would, with nothing done on the device.
    servidor->admin().exec(QStringLiteral("UPDATE ordem_servico SET descricao = :d WHERE ordem_uuid = :u"),
                           {{QStringLiteral("d"), descricaoRetaguarda}, {QStringLiteral("u"), uuid}});
    SincronizarPeloMenu();
    lista = AbrirOrdens();
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(CardsDeOrdens(lista).size(), 1);
    // After the earlier run sent it, the card shows the order as sent.
    EXPECT_EQ(CardsDeOrdens(lista).first()->lblSyncStatus->text(), QStringLiteral("🟢 Enviado"));
    editor = AbrirDetalhes(lista);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->mm_descricao->toPlainText(), descricaoRetaguarda);
    // The id is shown as six zero-padded digits: 42 becomes "000042".
    EXPECT_EQ(editor->lbl_ID_OS->text(), QStringLiteral("000042"));
    SaveScreenshot(editor, QStringLiteral("ponta-a-ponta-alteracao-recebida"));
    // Three runs on A have left no row of B's order in any of the three tables.
    for (const char* tabela : {"ordem_servico", "ordem_servico_itens", "ordem_servico_anexos"})
        EXPECT_EQ(
            NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ordem_uuid = :o").arg(QLatin1String(tabela)),
                          {{QStringLiteral("o"), kOrdemB}})
                .toInt(),
            0)
            << tabela << ": nothing of B's on A";

    // The service report of the concluded order, made on the device and kept with it.
    QWidget* botaoRelatorio = editor->sbtn_Relatorio;
    // Waits until the report button lies wholly inside its parent, so the tap lands on the button
    // and not on space still being laid out.
    ASSERT_TRUE(WaitUntil([&] { return botaoRelatorio->parentWidget()->rect().contains(botaoRelatorio->geometry()); }));
    Tocar(botaoRelatorio);
    // The report screen must exist and its PDF must have finished loading before anything on it is
    // tapped.
    ASSERT_TRUE(WaitUntil([] {
        return FrmRelatorioOrdem && FrmRelatorioOrdem->Documento()->status() == QPdfDocument::Status::Ready;
    }));
    Tocar(FrmRelatorioOrdem->sbtn_Anexar);
    ASSERT_TRUE(WaitUntil([] { return TTvkMessageDialog::Visible() != nullptr; }));
    EXPECT_EQ(TTvkMessageDialog::Visible()->Message(), QStringLiteral("Relatório anexado à ordem!"));
    SaveScreenshot(FrmRelatorioOrdem, QStringLiteral("roteiro-6-relatorio"));
    Tocar(TTvkMessageDialog::Visible()->Button(mrOk));
    // Two PDFs on the device: the file the technician attached and the report.
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE ordem_uuid = :u AND "
                                           "tipo = 'pdf'"),
                            porUuid)
                  .toInt(),
              2)
        << "the technician's PDF and the report";

    // Device B: another technician of the company receives its own order and nothing of A's.
    EncerrarPrograma();
    // A new program start gets a new data folder, which makes this a second device.
    IniciarPrograma();
    AtivarEEntrar(kB);
    EXPECT_EQ(FrmMain->Funcionario_uuid(), kTecnicoB);
    SincronizarPeloMenu();
    lista = AbrirOrdens();
    ASSERT_NE(lista, nullptr);
    const QList<TFrameOrdem*> cardsB = CardsDeOrdens(lista);
    ASSERT_EQ(cardsB.size(), 1);
    // B's one order is the one the back office made.
    EXPECT_EQ(cardsB.first()->OrdemUUID(), kOrdemB);
    SaveScreenshot(lista, QStringLiteral("ponta-a-ponta-dispositivo-b-ordens"));
    // For each table: nothing of A's order, and exactly one row of B's.
    for (const char* tabela : {"ordem_servico", "ordem_servico_itens", "ordem_servico_anexos"}) {
        const QString t = QString::fromLatin1(tabela);
        EXPECT_EQ(
            NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ordem_uuid = :u").arg(t), porUuid).toInt(), 0)
            << tabela << ": nothing of A's on B";
        EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ordem_uuid = :o").arg(t),
                                {{QStringLiteral("o"), kOrdemB}})
                      .toInt(),
                  1)
            << tabela << ": B's own order came whole";
    }
    // B's order is the only order on B's device.
    EXPECT_EQ(NoDispositivo(QStringLiteral("SELECT COUNT(*) FROM ordem_servico")).toInt(), 1);
}
