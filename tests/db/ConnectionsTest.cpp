// The data module's two connections, their set-up and failures, and the reachability probe.
#include "app/Tdm.h"
#include "db/Exception.h"
#include "db/cConfigDB.h"
#include "support/MySqlTestDatabase.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <future>
#include <gtest/gtest.h>

namespace {

// Collects what the data module reports while the object lives.
class ReportCollector {
public:
    ReportCollector()
    {
        Tdm::SetErrorReport([this](const QString& m) { messages << m; });
    }
    ~ReportCollector() { Tdm::SetErrorReport({}); }
    QStringList messages;
};

// Runs the blocking probe off the main thread while this thread serves the test's socket.
bool probeWhileServing(const QByteArray& url)
{
    qputenv("TARVIK_PROBE_URL", url);
    auto result = std::async(std::launch::async, [] { return VerificarConexaoInternet(); });
    while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents();
    qunsetenv("TARVIK_PROBE_URL");
    return result.get();
}

} // namespace

TEST(DataModule, ReportsAFolderThatCannotBeCreatedOnceAndSkipsTheRest)
{
    TempHome home;
    QFile blocker(home.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("TARVIK_HOME", (home.path() + "/file/inside").toUtf8());
    ReportCollector reports;
    Tdm module;
    ASSERT_EQ(reports.messages.size(), 1);
    EXPECT_TRUE(reports.messages.first().startsWith("Erro ao criar diretorios: ")) << reports.messages.first().toStdString();
    EXPECT_FALSE(module.conexao.isConnected());
}

TEST(DataModule, ReportsACorruptDatabaseAndLeavesItUntouched)
{
    TempHome home;
    QDir().mkpath(home.path() + "/db");
    QFile junk(home.path() + "/db/tarvik.db");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'z'));
    junk.close();
    ReportCollector reports;
    Tdm module;
    ASSERT_EQ(reports.messages.size(), 1);
    EXPECT_TRUE(reports.messages.first().contains("not a database")) << reports.messages.first().toStdString();
    EXPECT_EQ(QFileInfo(home.path() + "/db/tarvik.db").size(), 4096);
}

TEST(DataModule, LocalConnectionOnAMissingFolderRaisesWithTheLibraryMessage)
{
    TempHome home;
    TSqliteConnection conn;
    try {
        TConfigDB::SetConfigDBLocal(conn);
        FAIL() << "expected a raised error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().startsWith("Erro de conexão com o banco de dados: unable to open database file"))
            << e.what();
    }
}

TEST(DataModule, SecondStartKeepsTheData)
{
    TempHome home;
    {
        Tdm first;
        first.conexao.exec("INSERT INTO config_local (Cnpj) VALUES ('11222333000181')");
    }
    Tdm second;
    EXPECT_EQ(second.conexao.scalar("SELECT Cnpj FROM config_local").toString(), "11222333000181");
}

TEST(DataModule, RemoteConnectionStaysClosedUntilItsFirstStatement)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    TempHome home;
    Tdm module;
    EXPECT_FALSE(module.conexao_Remota.isConnected());
    EXPECT_EQ(module.conexao_Remota.scalar("SELECT DATABASE()").toString(), db.name());
    EXPECT_TRUE(module.conexao_Remota.isConnected());

    // Reconfiguring closes it again and takes the new settings.
    qputenv("TARVIK_DB_PASSWORD", "not-the-password");
    EXPECT_TRUE(TConfigDB::SetConfigDBRemoto(module.conexao_Remota));
    EXPECT_FALSE(module.conexao_Remota.isConnected());
    EXPECT_THROW(module.conexao_Remota.scalar("SELECT 1"), EDatabaseError);
}

TEST(InternetProbe, AnyHttpAnswerIsReachableAndATransportFailureIsNot)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        QTcpSocket* s = server.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
            s->readAll();
            s->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            s->disconnectFromHost();
        });
    });
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/";
    EXPECT_TRUE(probeWhileServing(base)) << "an error status is still an answer";
    const quint16 port = server.serverPort();
    server.close();
    EXPECT_FALSE(probeWhileServing("http://127.0.0.1:" + QByteArray::number(port) + "/")) << "refused";
    EXPECT_FALSE(probeWhileServing("not a url"));
}
