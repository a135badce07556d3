/*
 * Test fixture that seeds a MySQL test server for company 7 with the company and two employees,
 * opens a Tdm data module and activates the company on the device by its CNPJ. Helpers then drive
 * the synchronisation screen, or run a TThreadSincronizacao directly. Other helpers point the
 * remote connection at another local port, insert rows on the server side, build a complete local
 * order and read single values from either database. SetUp must run first, since every helper
 * reaches the databases through servidor or dm.
 */
#include "SincronizacaoTestFixture.h"

#include "../models/EmpresaTestSupport.h"
#include "PngTestSupport.h"
#include "RetaguardaServidor.h"
#include "controllers/ConfigLocalController.h"
#include "controllers/DispositivoController.h"
#include "controllers/OrdemServicoController.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "controllers/OrdemServicoItensController.h"
#include "controllers/StartupController.h"
#include "db/Tdm.h"
#include "sync/ThreadSincronizacao.h"
#include "ui/Dialogs.h"
#include "ui/ModalResult.h"
#include "ui/TvkButton.h"
#include "ui/TvkRectangle.h"
#include "views/FrmSincronizacao.h"

#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QTest>

namespace {
const QString kCnpj = QStringLiteral("12ABC34501DE35");
constexpr int kEmpresa = 7;
// Must match the dialog text exactly, trailing space included: Sincronizar checks it and then
// filters it out of the run's dialogs by comparison.
const QString kConfirmacao = QStringLiteral("Deseja sincronizar os dados com o servidor ? ");
} // namespace

const QString SincronizacaoTelaTest::kTecnico = QStringLiteral("{F-7-1}");
const QStringList SincronizacaoTelaTest::kChaves = {"funcionario", "clientes", "produto_servico", "ordens"};

// The seed shifts both ends of the line, so each seed gives different pixels: seed 1 draws from
// (10,11) to (110,49) and seed 2 from (10,12) to (110,48).
QByteArray PngDeTeste(int seed)
{
    QImage imagem(120, 60, QImage::Format_ARGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setPen(QPen(QColor(0xFF00008B), 3));
    p.drawLine(10, 10 + seed, 110, 50 - seed);
    // The painter is ended before encoding so the drawing is complete in the image handed to
    // EmPng.
    p.end();
    return EmPng(imagem);
}

void SincronizacaoTelaTest::SetUp()
{
    GuiTest::SetUp();
    REQUIRE_MYSQL();
    servidor = std::make_unique<MySqlTestDatabase>(kEmpresa);
    modulo = std::make_unique<Tdm>();
    dm = modulo.get();
    // The local connection is checked before any seeding, so a failure shows here rather than in a
    // later query.
    ASSERT_TRUE(dm->conexao.isConnected());

    empresa_test::InserirEmpresaServidor(servidor->admin(), kEmpresa, kCnpj, QStringLiteral("Polar Refrigeração"));
    empresa_test::InserirFuncionarioServidor(servidor->admin(), {kEmpresa, 1, QStringLiteral("tecnico@polar.com.br")});
    empresa_test::InserirFuncionarioServidor(servidor->admin(), {kEmpresa, 2, QStringLiteral("gerente@polar.com.br")});
    // Runs only after the company and both employees are on the server, so activation by CNPJ has
    // rows to work with.
    ASSERT_TRUE(TStartupController::AtivarEmpresaComCNPJ(kCnpj, ZeroDateTime()));
}

void SincronizacaoTelaTest::TearDown()
{
    // Order matters: the remote connection is closed while dm still points at the module, dm is
    // cleared before the module it points into is destroyed, and the server database goes last.
    GuiTest::TearDown();
    if (dm)
        dm->conexao_Remota.close();
    dm = nullptr;
    modulo.reset();
    servidor.reset();
}

TfrmSinc* SincronizacaoTelaTest::AbrirTela()
{
    // The screen is created once and reused, but every call sets its company and employee again
    // and shows it anew.
    if (!frmSinc)
        frmSinc = new TfrmSinc;
    frmSinc->setEmpresa_id(kEmpresa);
    frmSinc->setEmpresa_Nome(QStringLiteral("Polar Refrigeração"));
    frmSinc->setFuncionario_uuid(kTecnico);
    frmSinc->setFuncionario_Nome(QStringLiteral("Funcionário"));
    frmSinc->setFuncionario_Cargo(QStringLiteral("Técnico de Campo"));
    // resultado starts at -1, so a test can tell whether the modal callback has fired.
    frmSinc->ShowModal([this](int r) { resultado = r; });
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frmSinc));
    return frmSinc;
}

ExecucaoVista Sincronizar(TfrmSinc* tela, const std::function<void(const QString&)>& aoMostrar)
{
    ExecucaoVista vista;
    const QMetaObject::Connection c =
        QObject::connect(tela, &TfrmSinc::ProgressoMostrado, tela, [&vista, &aoMostrar](const QString& texto) {
            vista.textos << texto;
            if (aoMostrar)
                aoMostrar(texto);
        });
    // Pressing sync must raise the confirmation; without it the expectation fails and the empty
    // record is returned.
    Tocar(tela->findChild<TTvkButton*>(QStringLiteral("btn_sinc")));
    TTvkMessageDialog* confirmacao = TTvkMessageDialog::Visible();
    EXPECT_NE(confirmacao, nullptr);
    if (!confirmacao)
        return vista;
    EXPECT_EQ(confirmacao->Message(), kConfirmacao);
    Tocar(confirmacao->Button(mrYes));
    EXPECT_TRUE(tela->Executando());
    // Executando must be true right after Yes, then the wait polls until the run has finished.
    EXPECT_TRUE(WaitUntil([tela] { return !tela->Executando(); }));
    // The run's own dialogs: those shown on the screen after the confirmation, oldest first.
    QCoreApplication::processEvents();
    for (TTvkMessageDialog* d : tela->findChildren<TTvkMessageDialog*>()) {
        if (d->Message() != kConfirmacao)
            vista.dialogos.append({d->Message(), d->DlgType()});
    }
    QObject::disconnect(c);
    return vista;
}

void FecharDialogos(TfrmSinc* tela)
{
    // Each OK press may close only one dialog, so the loop keeps asking for a visible one until
    // none is left.
    while (TTvkMessageDialog* d = TTvkMessageDialog::Visible())
        Tocar(d->Button(mrOk));
    // Waits for the dialogs to be removed from the screen's children, not just hidden.
    EXPECT_TRUE(WaitUntil([tela] { return tela->findChildren<TTvkMessageDialog*>().isEmpty(); }));
}

QMap<QString, QDateTime> SincronizacaoTelaTest::Marcas() const
{
    QMap<QString, QDateTime> marcas;
    // One entry per key in kChaves, so the map holds four marks, read for the technician in
    // kTecnico.
    for (const QString& chave : kChaves)
        marcas[chave] = TConfigLocalController::ObterSync(chave, kTecnico);
    return marcas;
}

void SincronizacaoTelaTest::FixarRelogioServidor(const QString& utc)
{
    empresa_test::FixarRelogioServidor(utc);
}

bool SincronizacaoTelaTest::Executar(QStringList* erros)
{
    QMutex guarda;
    bool falhou = false;
    // The message callback may be called from the worker thread, so falhou and erros are only
    // touched under the mutex, and only mtError messages count as failure.
    TThreadSincronizacao run(7, kTecnico, TGruposSincronizacao{},
                             [&](const QString& Msg, TMsgDlgType Kind) {
                                 if (Kind != mtError)
                                     return;
                                 QMutexLocker trava(&guarda);
                                 falhou = true;
                                 if (erros)
                                     *erros << Msg;
                             },
                             {});
    run.start();
    EXPECT_TRUE(WaitUntil([&] { return run.isFinished(); }));
    // wait() joins the thread before guarda, falhou and the callback's captures leave scope, even
    // if WaitUntil timed out.
    run.wait();
    // False if any error message arrived or the thread itself reports an error.
    return !falhou && !run.TerminouComErro();
}

void SincronizacaoTelaTest::UsarPorta(quint16 porta)
{
    // The current settings are copied so only host, port and timeout change, and the connection is
    // closed first so the next open uses them.
    MySqlSettings s = dm->conexao_Remota.settings();
    s.host = QStringLiteral("127.0.0.1");
    s.port = porta;
    s.connectTimeoutSec = 5;
    dm->conexao_Remota.close();
    dm->conexao_Remota.setSettings(s);
}

void SincronizacaoTelaTest::InserirClienteServidor(const QString& uuid, int id, const QString& razao)
{
    // razao fills both Razao and Fantasia, and the city and state are fixed.
    servidor->admin().exec(
        QStringLiteral("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao, Fantasia, Cidade, UF) "
                       "VALUES (:emp, :id, :uuid, :razao, :razao, 'Campinas', 'SP')"),
        {{QStringLiteral("emp"), kEmpresa},
         {QStringLiteral("id"), id},
         {QStringLiteral("uuid"), uuid},
         {QStringLiteral("razao"), razao}});
}

void SincronizacaoTelaTest::InserirProdutoServidor(const QString& uuid, const QString& descricao, double valor)
{
    servidor->admin().exec(
        QStringLiteral("INSERT INTO produto_servico (empresa_id, prodserver_uuid, tipo, descricao, valor_unitario) "
                       "VALUES (:emp, :uuid, 'produto', :descricao, :valor)"),
        {{QStringLiteral("emp"), kEmpresa},
         {QStringLiteral("uuid"), uuid},
         {QStringLiteral("descricao"), descricao},
         {QStringLiteral("valor"), valor}});
}

void SincronizacaoTelaTest::InserirOrdemServidor(const QString& uuid, int id, const QString& descricao)
{
    // Server orders use the client {CLI-SRV-1} and kTecnico, the same client and technician as
    // CriarOrdemCompleta.
    retaguarda::InserirOrdem(servidor->admin(), kEmpresa, uuid, id, QStringLiteral("{CLI-SRV-1}"), kTecnico, descricao);
}

void SincronizacaoTelaTest::InserirItemServidor(const QString& itemUuid, const QString& ordemUuid,
                                                const QString& descricao)
{
    retaguarda::InserirItem(servidor->admin(), itemUuid, ordemUuid, 1, descricao, 1850);
}

void SincronizacaoTelaTest::InserirAnexoServidor(const QString& itemUuid, const QString& ordemUuid,
                                                 const QByteArray& arquivo)
{
    retaguarda::InserirAnexo(servidor->admin(), itemUuid, ordemUuid, 1, arquivo);
}

SincronizacaoTelaTest::OrdemLocal SincronizacaoTelaTest::CriarOrdemCompleta()
{
    OrdemLocal o;
    TOrdemServico ordem;
    ordem.EmpresaID = kEmpresa;
    ordem.Tecnico_Uuid = kTecnico;
    ordem.Cliente_Uuid = QStringLiteral("{CLI-SRV-1}");
    ordem.Descricao = QStringLiteral("Instalação de split na recepção");
    ordem.Status = QStringLiteral("EM_ANDAMENTO");
    ordem.Created_by = TDispositivoController::GetDispositivoKey(kEmpresa);
    EXPECT_TRUE(TOrdemServicoController::Salvar(ordem));
    // Salvar does not hand the uuid back here, so it is read back by description, which must be
    // unique on the device for this to pick the right order.
    o.uuid = NoDispositivo(QStringLiteral("SELECT ordem_uuid FROM ordem_servico WHERE descricao = :d"),
                           {{QStringLiteral("d"), ordem.Descricao}})
                 .toString();
    EXPECT_TRUE(TItemServicoController::Inserir(o.uuid, QStringLiteral("{PS-1}"), QStringLiteral("produto"),
                                                QStringLiteral("Split 12000 BTU"), 1, 1850.0));
    EXPECT_TRUE(TItemServicoController::Inserir(o.uuid, QStringLiteral("{PS-2}"), QStringLiteral("servico"),
                                                QStringLiteral("Mão de obra de instalação"), 2, 175.5));
    // 65,536 zero bytes and a trailing "fim" make the photo larger than the PNG alone and put a
    // known tail at its end, so a comparison catches a file cut short.
    o.foto = PngDeTeste(7) + QByteArray(64 * 1024, '\0') + QByteArray("fim");
    EXPECT_TRUE(
        TOrdemServicoIAnexosController::Inserir(o.uuid, QStringLiteral("foto"), QStringLiteral("Antes"), o.foto));
    // Seeds 1, 2 and 7 keep the two signatures and the photo distinct from one another.
    o.assinaturaTec = PngDeTeste(1);
    o.assinaturaCli = PngDeTeste(2);
    EXPECT_TRUE(TOrdemServicoController::SalvarAssinaturaTecnico(o.uuid, o.assinaturaTec));
    EXPECT_TRUE(TOrdemServicoController::SalvarAssinaturaCliente(o.uuid, o.assinaturaCli));
    return o;
}

QVariant SincronizacaoTelaTest::NoServidor(const QString& sql, const SqlParams& params)
{
    // Returns the first column of the first row, for counts and single values in assertions.
    return servidor->admin().scalar(sql, params);
}

QVariant SincronizacaoTelaTest::NoDispositivo(const QString& sql, const SqlParams& params)
{
    // Same as NoServidor, but against the device's local connection.
    return dm->conexao.scalar(sql, params);
}
