/*
 * Sets up a test fleet of devices against one server database. SetUp seeds the server with a
 * company, two employees, two clients and one product. NovoAparelho adds a device with its own
 * data folder and data module and activates it. Only one device is current at a time: Usar and
 * Reiniciar point TARVIK_HOME and the global dm at it, so controller calls and NoAparelho act on
 * that device's local database. Sincronizar runs a synchronisation thread as a technician and
 * collects what it reports, and ConferirEmDia compares a device with the server.
 */
#include "FrotaFixture.h"

#include "../models/EmpresaTestSupport.h"
#include "PngTestSupport.h"
#include "RetaguardaServidor.h"
#include "controllers/DispositivoController.h"
#include "controllers/OrdemServicoController.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "controllers/OrdemServicoItensController.h"
#include "controllers/StartupController.h"
#include "sync/ThreadSincronizacao.h"

#include <QImage>
#include <QMutex>

namespace {
const QString kCnpj = QStringLiteral("12ABC34501DE35");
} // namespace

QByteArray Foto(int seed)
{
    QImage imagem(48, 32, QImage::Format_RGB32);
    // The hue steps 47 degrees per seed, modulo 360, so seed 1 gives hue 47 and seed 2 gives 94.
    // Because 47 and 360 share no factor, seeds under 360 apart never share a colour.
    imagem.fill(QColor::fromHsv((seed * 47) % 360, 200, 200));
    return EmPng(imagem);
}

const QString FrotaTest::kTecnicoA = QStringLiteral("{F-7-1}");
const QString FrotaTest::kTecnicoB = QStringLiteral("{F-7-2}");

void FrotaTest::SetUp()
{
    GuiTest::SetUp();
    REQUIRE_MYSQL();
    servidor = std::make_unique<MySqlTestDatabase>(kEmpresa);
    TMySqlConnection& admin = servidor->admin();
    empresa_test::InserirEmpresaServidor(admin, kEmpresa, kCnpj, QStringLiteral("Polar Refrigeração"));
    empresa_test::InserirFuncionarioServidor(admin, {kEmpresa, 1, QStringLiteral("tecnico@polar.com.br")});
    empresa_test::InserirFuncionarioServidor(admin, {kEmpresa, 2, QStringLiteral("auxiliar@polar.com.br")});
    // Two clients under the company. {CLI-1} is the client that both OrdemComItemEFoto and
    // CriarOrdemNoAparelho put on their orders; Fantasia repeats Razao.
    for (const auto& [uuid, id, razao] :
         {std::tuple{"{CLI-1}", 1, "Padaria Pão Quente Ltda"}, std::tuple{"{CLI-2}", 2, "Oficina Dois Irmãos"}})
        admin.exec(QStringLiteral("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao, Fantasia, "
                                  "Cidade, UF, created_on) VALUES (:emp, :id, :uuid, :razao, :razao, 'Campinas', "
                                  "'SP', '2025-01-01 08:00:00')"),
                   {{QStringLiteral("emp"), kEmpresa},
                    {QStringLiteral("id"), id},
                    {QStringLiteral("uuid"), QString::fromLatin1(uuid)},
                    {QStringLiteral("razao"), QString::fromUtf8(razao)}});
    // {PS-1} is the product that CriarOrdemNoAparelho adds as an item, at the same unit value of
    // 85.
    admin.exec(QStringLiteral("INSERT INTO produto_servico (empresa_id, prodserver_uuid, tipo, descricao, "
                              "valor_unitario) VALUES (:emp, '{PS-1}', 'produto', 'Capacitor 35uF', 85)"),
               {{QStringLiteral("emp"), kEmpresa}});
}

void FrotaTest::TearDown()
{
    // Each device's remote connection is closed while its module still exists. dm is cleared
    // before the modules are destroyed, so the global never points at a freed module, and the
    // server database goes last, after every device that used it.
    for (Aparelho& a : m_aparelhos) {
        if (a.modulo)
            a.modulo->conexao_Remota.close();
    }
    dm = nullptr;
    m_aparelhos.clear();
    servidor.reset();
    GuiTest::TearDown();
}

FrotaTest::Aparelho& FrotaTest::NovoAparelho()
{
    // A std::list keeps this reference valid when later devices are added, which a vector's
    // reallocation would not.
    Aparelho& a = m_aparelhos.emplace_back();
    Reiniciar(a);
    // Activation acts on the device that Reiniciar has just made current.
    EXPECT_TRUE(TStartupController::AtivarEmpresaComCNPJ(kCnpj, ZeroDateTime()));
    return a;
}

void FrotaTest::Usar(Aparelho& aparelho)
{
    qputenv("TARVIK_HOME", aparelho.pasta.path().toUtf8());
    dm = aparelho.modulo.get();
}

void FrotaTest::Reiniciar(Aparelho& aparelho)
{
    qputenv("TARVIK_HOME", aparelho.pasta.path().toUtf8());
    // dm is cleared before the old module is destroyed and the new one is built, so nothing
    // reaches a half-gone module through it. The new Tdm is built after TARVIK_HOME names this
    // device's folder.
    dm = nullptr;
    aparelho.modulo.reset();
    aparelho.modulo = std::make_unique<Tdm>();
    dm = aparelho.modulo.get();
    EXPECT_TRUE(dm->conexao.isConnected());
}

bool FrotaTest::Sincronizar(Aparelho& aparelho, const QString& tecnico)
{
    Usar(aparelho);
    QMutex guarda;
    bool falhou = false;
    // The callback can run on the synchronisation thread, so the mutex guards falhou and falhas.
    // Only errors and warnings count as failures; other message kinds are ignored.
    TThreadSincronizacao run(kEmpresa, tecnico, TGruposSincronizacao{},
                             [&](const QString& Msg, TMsgDlgType Kind) {
                                 if (Kind != mtError && Kind != mtWarning)
                                     return;
                                 QMutexLocker trava(&guarda);
                                 falhou = true;
                                 falhas << Msg;
                             },
                             {});
    run.start();
    // Events go on meanwhile: a relay between the device and the server may live on this thread.
    EXPECT_TRUE(WaitUntil([&] { return run.isFinished(); }));
    // wait() joins the thread that isFinished reported as done, before its summary and fatal error
    // are read.
    run.wait();
    ultimoResumo = run.Resumo();
    if (run.TerminouComErro())
        falhas << run.ErroFatal();
    // The run fails if it reported an error or warning, or if it ended on a fatal error.
    return !falhou && !run.TerminouComErro();
}

void FrotaTest::InserirItemServidor(const QString& itemUuid, const QString& ordemUuid, int item,
                                    const QString& descricao)
{
    retaguarda::InserirItem(servidor->admin(), itemUuid, ordemUuid, item, descricao, 85);
}

void FrotaTest::OrdemComItemEFoto(const QString& ordem, int id, const QString& tecnico)
{
    retaguarda::InserirOrdem(servidor->admin(), kEmpresa, ordem, id, QStringLiteral("{CLI-1}"), tecnico,
                             QStringLiteral("Troca de capacitor"));
    // The item and attachment uuids come from the order's uuid with fixed suffixes. The photo is
    // seeded with the order id, so each order's photo differs.
    InserirItemServidor(ordem + QStringLiteral("-IT"), ordem, 1, QStringLiteral("Capacitor 35uF"));
    retaguarda::InserirAnexo(servidor->admin(), ordem + QStringLiteral("-AN"), ordem, 1, Foto(id));
}

QString FrotaTest::CriarOrdemNoAparelho(const QString& tecnico, const QString& descricao)
{
    TOrdemServico ordem;
    ordem.EmpresaID = kEmpresa;
    ordem.Tecnico_Uuid = tecnico;
    ordem.Cliente_Uuid = QStringLiteral("{CLI-1}");
    ordem.Descricao = descricao;
    ordem.Status = QStringLiteral("ABERTA");
    // The device's key for the company marks the order as made on this device.
    ordem.Created_by = TDispositivoController::GetDispositivoKey(kEmpresa);
    EXPECT_TRUE(TOrdemServicoController::Salvar(ordem));
    // The new uuid is read back by its description, so each order made on a device needs a
    // description of its own.
    const QString uuid = NoAparelho(QStringLiteral("SELECT ordem_uuid FROM ordem_servico WHERE descricao = :d"),
                                    {{QStringLiteral("d"), descricao}})
                             .toString();
    EXPECT_TRUE(TItemServicoController::Inserir(uuid, QStringLiteral("{PS-1}"), QStringLiteral("produto"),
                                                QStringLiteral("Capacitor 35uF"), 2, 85.0));
    // Seed 100 gives the same photo to every order made with this helper.
    EXPECT_TRUE(
        TOrdemServicoIAnexosController::Inserir(uuid, QStringLiteral("foto"), QStringLiteral("Antes"), Foto(100)));
    return uuid;
}

QVariant FrotaTest::NoServidor(const QString& sql, const SqlParams& params)
{
    return servidor->admin().scalar(sql, params);
}

QVariant FrotaTest::NoAparelho(const QString& sql, const SqlParams& params)
{
    // This goes through dm, so it reads whichever device was made current last.
    return dm->conexao.scalar(sql, params);
}

void FrotaTest::ConferirEmDia(Aparelho& aparelho, const QStringList& tecnicos)
{
    // Usar makes this device current for NoAparelho calls that follow.
    Usar(aparelho);
    // Both sides are reduced to the same state for the listed technicians and compared. The device
    // must also have zero rows still pending.
    EXPECT_EQ(Estado(aparelho.modulo->conexao, tecnicos), Estado(servidor->admin(), tecnicos));
    EXPECT_EQ(PendentesNoAparelho(aparelho.modulo->conexao), 0);
}
