/*
 * Sending clients from the device to the server database. UploadClientesNaoEnviados handles
 * clients this device created, AtualizarClientesModificados handles clients changed on it, and
 * TClienteModel::EnviarClienteParaServidor refuses a record without a uuid. Each case table stores
 * local rows with a chosen creator key, creation and change times and Indic_Sync, runs one upload,
 * then checks each row on both sides. The helpers count the server's clients, read and set a local
 * row's Indic_Sync, and read the server's clock, which the tests expect to stamp the UpdatedOn of
 * every sent row.
 */
#include "CadastrosTestFixture.h"

#include "controllers/ClienteController.h"
#include "db/Tdm.h"
#include "models/ClienteModel.h"
#include "models/DispositivoModel.h"

namespace cadastros_test {
namespace {

using ClienteUploadTest = CadastrosServidorTest;

const QDateTime kMarca(QDate(2024, 3, 1), QTime(12, 0, 0), Qt::UTC);

int ClientesNoServidor(TMySqlConnection& servidor)
{
    return servidor.scalar(QStringLiteral("SELECT COUNT(*) FROM clientes")).toInt();
}

// Indic_Sync is 0 while a row is unsent and 1 once it is in step with the server. A missing row
// also reads as 0.
int IndicadorLocal(const QString& Uuid)
{
    return dm->conexao
        .scalar(QStringLiteral("SELECT Indic_Sync FROM clientes WHERE cliente_uuid = :u"),
                {{QStringLiteral("u"), Uuid}})
        .toInt();
}

// Puts a row in the state a download leaves it in, which the uploads must skip.
void MarcarEmDia(const QString& Uuid)
{
    dm->conexao.exec(QStringLiteral("UPDATE clientes SET Indic_Sync = 1 WHERE cliente_uuid = :u"),
                     {{QStringLiteral("u"), Uuid}});
}

// The server's clock stamps what a device sends: its time now, whatever the device's rows say.
QDateTime RelogioServidor(TMySqlConnection& servidor)
{
    return servidor.scalar(QStringLiteral("SELECT CURRENT_TIMESTAMP()")).toDateTime();
}

TEST_F(ClienteUploadTest, NewClientsOfThisDeviceAreNumberedByTheServerAndNothingElseIsSent)
{
    // Only rows carrying this key as their creator count as this device's new clients.
    const QString chave = TDispositivoModel::GetDispositivoKey(kEmpresa);
    const QDateTime depois = kMarca.addSecs(3600);

    TClienteRecord jaNoServidor = ClienteExemplo(kEmpresa, 10, NovoGUID(), QStringLiteral("Razão no servidor"));
    // Client 10 is kEmpresa's highest number on the server. New clients are therefore numbered 11,
    // 12 and 13 in the order they are sent, and company 2's client 30 plays no part.
    GravarClienteServidor(servidor(), jaNoServidor);
    // Another company's numbers do not count for this one.
    GravarClienteServidor(servidor(), ClienteExemplo(kOutraEmpresa, 30, NovoGUID(), QStringLiteral("Alheio")));

    // numeroNoServidor is the number the server row must end with. Rows with jaEnviado set are put
    // in step before the upload.
    const struct Caso {
        int codigo;
        QString uuid;
        QString criadoPor;
        QDateTime alterado;
        QDateTime criado;
        int numeroNoServidor; // 0: must not be on the server
        const char* porque;
        bool jaEnviado = false;
    } casos[] = {
        {0, NovoGUID(), chave, depois, depois, 0, "no number yet: skipped"},
        {7, QString(), chave, depois, depois, 11, "no uuid: gets one and is inserted"},
        {8, jaNoServidor.UUID_Cliente, chave, depois, depois, 10, "uuid already on the server: updated there"},
        {9, NovoGUID(), QStringLiteral("fedcba9876543210fedcba9876543210"), depois, depois, 0,
         "created by another device"},
        {12, NovoGUID(), QString(), depois, depois, 0, "registered by the back office"},
        {13, NovoGUID(), chave, depois.addSecs(60), depois, 0, "changed after creation: not new"},
        {14, NovoGUID(), chave, kMarca.addDays(-1), kMarca.addDays(-1), 12,
         "stamped before the mark by a slow clock: still new"},
        {15, NovoGUID(), chave, depois, depois, 13, "new with its own uuid"},
        {16, NovoGUID(), chave, depois, depois, 0, "already sent", true},
    };
    // Read before anything is sent, so each sent row's UpdatedOn can be checked to be at or after
    // it.
    const QDateTime antesDoEnvio = RelogioServidor(servidor());
    for (const Caso& caso : casos) {
        TClienteRecord c =
            ClienteExemplo(kEmpresa, caso.codigo, caso.uuid, QStringLiteral("Local %1").arg(caso.codigo));
        c.CreatedOn = caso.criado;
        c.UpdatedOn = caso.alterado;
        c.Criado_Por_Disp_Key = caso.criadoPor;
        GravarClienteLocal(c);
        if (caso.jaEnviado)
            MarcarEmDia(caso.uuid);
    }

    Notificacoes n;
    ASSERT_TRUE(TClienteController::UploadClientesNaoEnviados(kEmpresa, kMarca, n.callback()));

    // Five rows qualify: codes 0, 7, 8, 14 and 15, counted 1 to 5. The row without a number only
    // gets the skip notice, so progress starts at 2.
    EXPECT_EQ(n.textos(),
              QStringList({"Cliente sem código definido. Ignorando.", "Enviando cliente 2 de 5",
                           "Enviando cliente 3 de 5", "Enviando cliente 4 de 5", "Enviando cliente 5 de 5"}));
    EXPECT_EQ(n.textosDoTipo(mtInformation).size(), n.lista.size());
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.porque);
        const TMemTable linha = dm->conexao.query(QStringLiteral("SELECT * FROM clientes WHERE cliente_id = :c"),
                                                  {{QStringLiteral("c"), caso.codigo}});
        ASSERT_EQ(linha.rowCount(), 1);
        const TClienteRecord local = ClienteDaLinha(linha, 0);
        if (caso.uuid.isEmpty())
            EXPECT_EQ(local.UUID_Cliente.size(), 38) << "a braced GUID saved on the device";
        else
            EXPECT_EQ(local.UUID_Cliente, caso.uuid) << "the local row is not changed";
        EXPECT_EQ(local.Codigo, caso.codigo) << "the server's number comes back only by a download";

        const TClienteRecord remoto = LerClienteServidor(servidor(), local.UUID_Cliente);
        if (caso.numeroNoServidor == 0) {
            EXPECT_EQ(IndicadorLocal(local.UUID_Cliente), caso.jaEnviado ? 1 : 0);
            EXPECT_EQ(remoto, TClienteRecord());
            continue;
        }
        EXPECT_EQ(IndicadorLocal(local.UUID_Cliente), 1) << "sent: never sent again";
        EXPECT_GE(remoto.UpdatedOn, antesDoEnvio) << "stamped by the server's clock";
        // The server row must equal the local one except for the number, the server's timestamp
        // and, for the updated row, the creation time.
        TClienteRecord esperado = local;
        esperado.Codigo = caso.numeroNoServidor;
        esperado.UpdatedOn = remoto.UpdatedOn;
        if (caso.uuid == jaNoServidor.UUID_Cliente)
            esperado.CreatedOn = jaNoServidor.CreatedOn; // an update leaves the server's creation time
        EXPECT_EQ(remoto, esperado);
    }
    // Five rows in all: client 10, updated by code 8; company 2's row; and the inserted 11, 12 and
    // 13.
    EXPECT_EQ(ClientesNoServidor(servidor()), 5);
}

TEST_F(ClienteUploadTest, SendingAClientWithoutUuidIsRefused)
{
    // An empty uuid and a blank one are both refused with a warning, and nothing reaches the
    // server.
    for (const QString& uuid : {QString(), QStringLiteral("   ")}) {
        TClienteRecord c = ClienteExemplo(kEmpresa, 3, uuid, QStringLiteral("Sem uuid"));
        Notificacoes n;
        EXPECT_FALSE(TClienteModel::EnviarClienteParaServidor(c, n.callback()));
        ASSERT_EQ(n.lista.size(), 1);
        EXPECT_EQ(n.lista.first().first, QStringLiteral("UUID do cliente não informado."));
        EXPECT_EQ(n.lista.first().second, mtWarning);
    }
    EXPECT_EQ(ClientesNoServidor(servidor()), 0);
}

TEST_F(ClienteUploadTest, ClientsChangedOnTheDeviceUpdateTheServerWithoutProgress)
{
    // A row is sent when it is not in step and was changed after its creation, even when its
    // change time falls before the mark. A row in step, or one never changed since creation, is
    // left alone.
    const struct Caso {
        QDateTime alterado;
        QDateTime criado;
        bool emDia;
        bool enviado;
        const char* porque;
    } casos[] = {
        {kMarca.addSecs(3600), kMarca.addDays(-5), false, true, "changed on the device"},
        {kMarca.addDays(-1), kMarca.addDays(-5), false, true, "changed before the mark by a slow clock"},
        {kMarca.addSecs(3600), kMarca.addDays(-5), true, false, "received from the server: never sent back"},
        {kMarca.addSecs(3600), kMarca.addSecs(3600), false, false, "never changed since creation"},
    };
    const QDateTime antesDoEnvio = RelogioServidor(servidor());
    QVector<QPair<TClienteRecord, TClienteRecord>> pares; // (server before, local)
    int codigo = 0;
    for (const Caso& caso : casos) {
        ++codigo;
        const TClienteRecord antes = ClienteExemplo(kEmpresa, codigo, NovoGUID(), QStringLiteral("Antes"));
        GravarClienteServidor(servidor(), antes);
        // The local copy differs from the server's in Razao (with a quote and '&'), phone,
        // deactivated flag, dates and creator key, so every sent column shows up in the
        // comparison.
        TClienteRecord local = antes;
        local.Razao = QStringLiteral("Depois D'Ávila & Cia");
        local.Fone = QStringLiteral("(11) 4000-1234");
        local.Sit_Desativado = 1 - antes.Sit_Desativado;
        local.CreatedOn = caso.criado;
        local.UpdatedOn = caso.alterado;
        local.Criado_Por_Disp_Key = QStringLiteral("chave-local");
        GravarClienteLocal(local);
        if (caso.emDia)
            MarcarEmDia(local.UUID_Cliente);
        pares.append({antes, local});
    }

    Notificacoes n;
    ASSERT_TRUE(TClienteController::AtualizarClientesModificados(kEmpresa, kMarca, n.callback()));

    // The changed-client upload sends no progress notices.
    EXPECT_TRUE(n.lista.isEmpty());
    for (int i = 0; i < pares.size(); ++i) {
        SCOPED_TRACE(casos[i].porque);
        const auto& [antes, local] = pares.at(i);
        TClienteRecord esperado = antes;
        const TClienteRecord remoto = LerClienteServidor(servidor(), antes.UUID_Cliente);
        if (casos[i].enviado) {
            esperado = local;
            esperado.CreatedOn = antes.CreatedOn;                     // not part of the update
            esperado.Criado_Por_Disp_Key = antes.Criado_Por_Disp_Key; // the creator stays
            esperado.UpdatedOn = remoto.UpdatedOn;
            EXPECT_GE(remoto.UpdatedOn, antesDoEnvio) << "stamped by the server's clock";
        }
        EXPECT_EQ(remoto, esperado);
        // A sent row becomes in step, an in-step row stays that way, and the never-changed row
        // stays at 0.
        EXPECT_EQ(IndicadorLocal(local.UUID_Cliente), casos[i].enviado || casos[i].emDia ? 1 : 0);
    }
}

} // namespace
} // namespace cadastros_test
