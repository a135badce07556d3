/*
 * Builds a company's fleet on a fresh test MySQL. Through the admin connection it inserts the
 * company, three technicians, three clients and one product, then creates the devices, each
 * activated in its own temporary folder. Screen models find the current device through
 * process-wide state: the TARVIK_* environment variables, the global dm and an optional fixed
 * clock. Usar switches all three to one device and must come before any model code runs for it.
 * The destructor clears dm before freeing the modules it points into.
 */
#include "Frota.h"

#include "../models/EmpresaTestSupport.h"
#include "controllers/DispositivoController.h"
#include "controllers/StartupController.h"
#include "db/DateTimeUtil.h"

namespace {

const QString kCnpj = QStringLiteral("12ABC34501DE35");
constexpr int kTecnicos = 3;
constexpr int kClientes = 3;
// Two hours, 7200 seconds, which is how far back device 2's clock is set when RelogioAtrasado is
// on.
constexpr int kAtrasoRelogio = 2 * 3600;

// The devices use the test process's TZ, or UTC when TZ is not set.
QByteArray FusoDoAparelho()
{
    return qEnvironmentVariableIsSet("TZ") ? qgetenv("TZ") : QByteArray("UTC");
}

} // namespace

TFrota::TFrota(TSorteio& Sorteio, bool RelogioAtrasado)
{
    // The clock the devices' files read is set up before any of them opens, so that a device's
    // own clock can be set back later.
    m_relogio.emplace(FusoDoAparelho(), QDateTime::currentDateTimeUtc());
    // Reset right away, so the real clock is in force until Usar sets one for a delayed device.
    m_relogio.reset();

    m_servidor = std::make_unique<MySqlTestDatabase>();
    TMySqlConnection& admin = retaguarda();
    empresa_test::InserirEmpresaServidor(admin, kEmpresa, kCnpj, QStringLiteral("Polar Refrigeração"));
    for (int i = 1; i <= kTecnicos; ++i) {
        empresa_test::InserirFuncionarioServidor(admin, {kEmpresa, i, QStringLiteral("tecnico%1@polar.com.br").arg(i)});
        // Technician keys follow the pattern {F-<company>-<n>}; with kEmpresa 7 the first is
        // {F-7-1}.
        m_tecnicos << QStringLiteral("{F-%1-%2}").arg(kEmpresa).arg(i);
    }
    for (int i = 1; i <= kClientes; ++i) {
        m_clientes << QStringLiteral("{CLI-%1}").arg(i);
        admin.exec(QStringLiteral("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao, Fantasia, "
                                  "Cidade, UF) VALUES (:emp, :id, :uuid, :razao, :razao, 'Campinas', 'SP')"),
                   {{QStringLiteral("emp"), kEmpresa},
                    {QStringLiteral("id"), i},
                    {QStringLiteral("uuid"), m_clientes.last()},
                    {QStringLiteral("razao"), QStringLiteral("Cliente %1").arg(i)}});
    }
    admin.exec(QStringLiteral("INSERT INTO produto_servico (empresa_id, prodserver_uuid, tipo, descricao, "
                              "valor_unitario) VALUES (:emp, '{PS-1}', 'produto', 'Capacitor 35uF', 85)"),
               {{QStringLiteral("emp"), kEmpresa}});

    const int quantos = 3 + Sorteio.Ate(4);
    for (int i = 0; i < quantos; ++i) {
        auto a = std::make_unique<TAparelho>();
        a->indice = i;
        // The fixed roles: devices 0 and 2 both belong to technician 1, so one technician has two
        // devices, and device 1 is shared by technicians 2 and 3. Later devices get one technician
        // drawn by Sorteio.
        switch (i) {
        case 0:
            a->tecnicos = {m_tecnicos.at(0)};
            break;
        case 1:
            a->tecnicos = {m_tecnicos.at(1), m_tecnicos.at(2)};
            break;
        case 2:
            a->tecnicos = {m_tecnicos.at(0)};
            // Only device 2 can run behind.
            a->atrasoSegundos = RelogioAtrasado ? kAtrasoRelogio : 0;
            break;
        default:
            a->tecnicos = {Sorteio.Um(m_tecnicos)};
        }
        a->conta = m_servidor->NewDeviceAccount(kEmpresa, a->nome());
        // Switched to this device before its Tdm exists and before activation, so both see its
        // folder, account and dm.
        Usar(*a);
        a->modulo = std::make_unique<Tdm>();
        dm = a->modulo.get();
        // A failed activation throws out of the constructor; devices already built are freed with
        // the members.
        if (!TStartupController::AtivarEmpresaComCNPJ(kCnpj, ZeroDateTime()))
            throw std::runtime_error("a device could not be activated");
        // The activation's connection to the server is closed; the device keeps its local file
        // through modulo.
        a->modulo->conexao_Remota.close();
        m_aparelhos.push_back(std::move(a));
    }
}

TFrota::~TFrota()
{
    // dm is cleared first, so the global never points at a module being freed.
    dm = nullptr;
    m_aparelhos.clear();
    m_relogio.reset();
    m_servidor.reset();
}

void TFrota::Usar(TAparelho& Aparelho)
{
    qputenv("TARVIK_HOME", Aparelho.pasta.path().toUtf8());
    qputenv("TARVIK_DB_NAME", Aparelho.conta.database.toUtf8());
    qputenv("TARVIK_DB_USER", Aparelho.conta.user.toUtf8());
    qputenv("TARVIK_DB_PASSWORD", Aparelho.conta.password.toUtf8());
    dm = Aparelho.modulo.get();
    // The previous clock is dropped first: a device with no delay runs on the real clock, and a
    // delayed one gets a fixed clock at now minus atrasoSegundos, for example 7200 seconds before
    // the current UTC time.
    m_relogio.reset();
    if (Aparelho.atrasoSegundos != 0)
        m_relogio.emplace(FusoDoAparelho(), QDateTime::currentDateTimeUtc().addSecs(-Aparelho.atrasoSegundos));
}

QString TFrota::chaveDispositivo(TAparelho& Aparelho)
{
    // The switch stays in effect after the call: Aparelho is the current device from then on.
    Usar(Aparelho);
    return TDispositivoController::GetDispositivoKey(kEmpresa);
}
