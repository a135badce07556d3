/*
 * Runs each FalhaServidor against the three client operations that reach the server: the download,
 * the upload of new clients and the upload of changed clients. SetUp stores one local client and a
 * 'clientes' mark. After each failure, ExpectNadaPerdido checks that both are unchanged, and
 * ExpectMensagemClara checks that the reported text contains what TextoDaFalha gives for that
 * failure. The download and the new-client upload are expected to throw EDatabaseError. The
 * changed-client upload is expected to return false with one error notice.
 */
#include "CadastrosTestFixture.h"

#include "controllers/ClienteController.h"
#include "db/Tdm.h"
#include "models/ConfigLocalModel.h"
#include "models/DispositivoModel.h"

#include <QRegularExpression>

namespace cadastros_test {
namespace {

class ClienteFalhaServidorTest : public CadastrosServidorTest,
                                 public ::testing::WithParamInterface<FalhaServidor> {
protected:
    void SetUp() override
    {
        CadastrosServidorTest::SetUp();
        // HasFatalFailure covers a failed ASSERT in the base SetUp, which returns without skipping
        // the test.
        if (IsSkipped() || HasFatalFailure())
            return;
        guardado = ClienteExemplo(kEmpresa, 1, NovoGUID(), QStringLiteral("Cliente guardado"));
        GravarClienteLocal(guardado);
        TConfigLocalModel::AtualizarUltimaSync(QStringLiteral("clientes"), marca);
    }

    void ExpectNadaPerdido()
    {
        EXPECT_EQ(LerClienteLocal(guardado.UUID_Cliente), guardado);
        EXPECT_EQ(TConfigLocalModel::ObterUltimaSync(QStringLiteral("clientes")), marca);
    }

    // The database's own message must say what went wrong.
    void ExpectMensagemClara(const QString& mensagem)
    {
        EXPECT_TRUE(mensagem.contains(TextoDaFalha(GetParam()))) << mensagem.toStdString();
    }

    // The mark stored in SetUp and passed to every call, so an operation that moved it would show
    // up in ExpectNadaPerdido.
    const QDateTime marca = QDateTime(QDate(2024, 1, 1), QTime(0, 0, 0), Qt::UTC);
    TClienteRecord guardado;
};

// The download lets a server failure reach the run, which ends with its general error.
TEST_P(ClienteFalhaServidorTest, DownloadRaisesTheDatabaseError)
{
    SimularFalha(GetParam());
    Notificacoes n;
    try {
        TClienteController::SincronizarClientes(kEmpresa, marca, n.callback());
        FAIL() << "a server that cannot be reached must not look like an empty download";
    } catch (const EDatabaseError& e) {
        ExpectMensagemClara(e.message());
    }
    // The failed download sends no notice of any kind before throwing.
    EXPECT_TRUE(n.lista.isEmpty());
    ExpectNadaPerdido();
}

TEST_P(ClienteFalhaServidorTest, UploadOfNewClientsRaisesAfterSavingTheNewUuidAndARetrySendsThatUuid)
{
    // An empty uuid, so the upload has to give the client one first.
    TClienteRecord novo = ClienteExemplo(kEmpresa, 7, QString(), QStringLiteral("Cliente novo"));
    novo.CreatedOn = novo.UpdatedOn = marca.addDays(1);
    novo.Criado_Por_Disp_Key = TDispositivoModel::GetDispositivoKey(kEmpresa);
    GravarClienteLocal(novo);
    // Reads the uuid straight from the local table, because the record in hand still holds the
    // empty one.
    const auto uuidLocal = [] {
        return dm->conexao.scalar(QStringLiteral("SELECT cliente_uuid FROM clientes WHERE cliente_id = 7")).toString();
    };

    SimularFalha(GetParam());
    try {
        TClienteController::UploadClientesNaoEnviados(kEmpresa, marca);
        FAIL() << "the failure must reach the caller";
    } catch (const EDatabaseError& e) {
        ExpectMensagemClara(e.message());
    }
    const QString uuid = uuidLocal();
    // A braced, upper-case hexadecimal GUID of 38 characters: 32 digits, 4 hyphens and 2 braces.
    static const QRegularExpression guid(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    EXPECT_TRUE(guid.match(uuid).hasMatch())
        << "saved on the device before the server was asked: " << uuid.toStdString();
    ExpectNadaPerdido();

    // Restores the central connection: close it, point it back at the test database, and give the
    // device user its grants again, which SemPermissao had removed.
    dm->conexao_Remota.close();
    dm->conexao_Remota.setSettings(db->settings());
    db->ApplyDeviceGrants();
    ASSERT_TRUE(TClienteController::UploadClientesNaoEnviados(kEmpresa, marca));
    // The retry must reuse the uuid saved before the failure rather than make a new one.
    EXPECT_EQ(uuidLocal(), uuid);
    EXPECT_EQ(LerClienteServidor(servidor(), uuid).Razao, novo.Razao);
}

// Reported as an error, not a silent false: the run counts a silent false as a finished step.
TEST_P(ClienteFalhaServidorTest, UploadOfChangedClientsReportsTheErrorAndReturnsFalse)
{
    // Changed a day after the mark, so the call has a client to send when it meets the failure.
    TClienteRecord alterado = ClienteExemplo(kEmpresa, 2, NovoGUID(), QStringLiteral("Cliente alterado"));
    alterado.UpdatedOn = marca.addDays(1);
    GravarClienteLocal(alterado);

    SimularFalha(GetParam());
    Notificacoes n;
    EXPECT_FALSE(TClienteController::AtualizarClientesModificados(kEmpresa, marca, n.callback()));

    ASSERT_EQ(n.lista.size(), 1);
    EXPECT_EQ(n.lista.first().second, mtError);
    // The error notice starts with 'Erro: ' and a CRLF, followed by the database's own message.
    EXPECT_TRUE(n.lista.first().first.startsWith(QStringLiteral("Erro: \r\n")));
    ExpectMensagemClara(n.lista.first().first);
    EXPECT_EQ(LerClienteLocal(alterado.UUID_Cliente), alterado);
    ExpectNadaPerdido();
}

// NomeDaFalha names each instance after its failure.
INSTANTIATE_TEST_SUITE_P(Falhas, ClienteFalhaServidorTest,
                         ::testing::Values(FalhaServidor::PortaFechada, FalhaServidor::SenhaErrada,
                                           FalhaServidor::SemPermissao),
                         NomeDaFalha);

} // namespace
} // namespace cadastros_test
