// The data module's two connections, their set-up and failures, and the reachability probe.
#include "db/Exception.h"
#include "db/Tdm.h"
#include "db/cConfigDB.h"
#include "support/MySqlTestDatabase.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>
#include <future>
#include <gtest/gtest.h>

namespace {

// Collects what the data module reports while the object lives.
class ReportCollector {
public:
    // Registers a callback that collects each message the data module reports, for as long as this
    // object lives.
    ReportCollector()
    {
        Tdm::SetErrorReport([this](const QString& m) { messages << m; });
    }
    // Clears the callback, so a module built after this object is gone does not append to a
    // destroyed list.
    ~ReportCollector() { Tdm::SetErrorReport({}); }
    QStringList messages;
};

// Runs the blocking probe off the main thread while this thread serves the test's socket.
bool probeWhileServing(const QByteArray& url)
{
    // The probe is pointed at the test's server through TARVIK_PROBE_URL.
    qputenv("TARVIK_PROBE_URL", url);
    // VerificarConexaoInternet blocks, so it runs on another thread; run here, it would stop this
    // thread's event loop, and the test's servers, whose sockets live on this thread, could not
    // answer it.
    auto result = std::async(std::launch::async, [] { return VerificarConexaoInternet(); });
    // Pumps the event loop every 10 ms until the probe finishes, so the servers' newConnection and
    // readyRead signals are handled meanwhile.
    while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents();
    // Cleared once the probe has ended, so no later probe or test inherits the URL.
    qunsetenv("TARVIK_PROBE_URL");
    return result.get();
}

// Every request on the socket gets the answer, and the connection is closed.
void Responder(QTcpSocket* s, const QByteArray& resposta)
{
    // Each readyRead drains the input, writes the fixed answer and closes; the request is never
    // parsed, so any request gets the same reply.
    QObject::connect(s, &QTcpSocket::readyRead, s, [s, resposta] {
        s->readAll();
        s->write(resposta);
        s->disconnectFromHost();
    });
}

// A plain HTTP server on the loopback with that answer to every request.
void ResponderSempre(QTcpServer& server, const QByteArray& resposta)
{
    // The server is captured by reference, so it must outlive the connections it hands out.
    QObject::connect(&server, &QTcpServer::newConnection,
                     [&server, resposta] { Responder(server.nextPendingConnection(), resposta); });
}

} // namespace

TEST(DataModule, ReportsAFolderThatCannotBeCreatedOnceAndSkipsTheRest)
{
    TempHome home;
    QFile blocker(home.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // TARVIK_HOME points beneath a regular file, so no folder can be created there.
    qputenv("TARVIK_HOME", (home.path() + "/file/inside").toUtf8());
    ReportCollector reports;
    Tdm module;
    // Exactly one report, for the folder, and nothing else is tried after it.
    ASSERT_EQ(reports.messages.size(), 1);
    EXPECT_TRUE(reports.messages.first().startsWith("Erro ao criar diretorios: "))
        << reports.messages.first().toStdString();
    EXPECT_FALSE(module.conexao.isConnected());
}

// A damaged local file is never deleted: it is moved aside with the date in its name, said once,
// and a new file takes its place, so the device can be activated again.
TEST(DataModule, ADamagedDatabaseIsMovedAsideReportedAndReplacedByANewFile)
{
    const struct {
        const char* caso;
        std::function<void(const QString& path)> danificar;
    } casos[] = {
        {"not an SQLite file",
         [](const QString& path) {
             QFile junk(path);
             ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
             // 4096 'z' bytes: no SQLite header at all.
             junk.write(QByteArray(4096, 'z'));
         }},
        {"truncated",
         [](const QString& path) {
             {
                 TSqliteConnection conn(path, TSqliteConnection::OpenMode::CreateUTF8);
                 // DELETE journal mode keeps everything in the one file, so halving it damages the
                 // database itself and not a side file.
                 conn.exec("PRAGMA journal_mode = DELETE");
                 conn.exec("CREATE TABLE ordens (texto TEXT)");
                 conn.exec("CREATE INDEX idx_texto ON ordens (texto)");
                 // 200 rows of 500 characters plus an index span many pages, so cutting the file
                 // in half loses table and index pages.
                 for (int i = 0; i < 200; ++i)
                     conn.exec("INSERT INTO ordens VALUES (:t)", {{"t", QString(500, QChar('a' + i % 26))}});
             }
             QFile file(path);
             // Runs after the inner block has closed the connection, so the cut file is what the
             // module meets.
             ASSERT_TRUE(file.resize(file.size() / 2));
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TempHome home;
        QDir().mkpath(home.path() + "/db");
        const QString path = home.path() + "/db/tarvik.db";
        c.danificar(path);
        // The damaged bytes, kept to compare with the copy moved aside.
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        original.close();

        ReportCollector reports;
        Tdm module;
        ASSERT_EQ(reports.messages.size(), 1) << reports.messages.join(" | ").toStdString();
        // The copy is named tarvik-danificado-, today's date as yyyyMMdd, a dash, any suffix and
        // .db; exactly one must match.
        const QStringList guardados =
            QDir(home.path() + "/db")
                .entryList({"tarvik-danificado-" + QDate::currentDate().toString("yyyyMMdd") + "-*.db"});
        ASSERT_EQ(guardados.size(), 1) << QDir(home.path() + "/db").entryList().join(" ").toStdString();
        QFile guardado(home.path() + "/db/" + guardados.first());
        ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
        // The moved copy must be byte for byte what was damaged.
        EXPECT_EQ(guardado.readAll(), bytes) << "kept whole, for support";
        EXPECT_TRUE(reports.messages.first().contains(guardados.first())) << reports.messages.first().toStdString();

        EXPECT_TRUE(module.Configurado());
        ASSERT_TRUE(module.conexao.isConnected());
        module.conexao.exec("INSERT INTO config_local (Cnpj) VALUES ('11222333000181')");
        // The new file has its tables but no companies.
        EXPECT_EQ(module.conexao.scalar("SELECT COUNT(*) FROM empresas").toInt(), 0) << "a new, empty file";
    }
}

TEST(DataModule, LocalConnectionOnAMissingFolderRaisesWithTheLibraryMessage)
{
    TempHome home;
    // The fresh home has no db folder, so SQLite cannot open the file and SetConfigDBLocal throws
    // with the library's text after the program's prefix.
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
        // Scoped so the first module is destroyed before the second opens the same file.
        Tdm first;
        first.conexao.exec("INSERT INTO config_local (Cnpj) VALUES ('11222333000181')");
    }
    ReportCollector reports;
    Tdm second;
    EXPECT_EQ(second.conexao.scalar("SELECT Cnpj FROM config_local").toString(), "11222333000181");
    EXPECT_TRUE(reports.messages.isEmpty());
    // A sound file is neither reported nor moved aside.
    EXPECT_TRUE(QDir(home.path() + "/db").entryList({"*danificado*"}).isEmpty()) << "a sound file stays";
}

TEST(DataModule, RemoteConnectionStaysClosedUntilItsFirstStatement)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    TempHome home;
    Tdm module;
    // Building the module does not reach the server; the first scalar opens the connection.
    EXPECT_FALSE(module.conexao_Remota.isConnected());
    EXPECT_EQ(module.conexao_Remota.scalar("SELECT DATABASE()").toString(), db.settings().database);
    EXPECT_TRUE(module.conexao_Remota.isConnected());

    // Reconfiguring closes it again and takes the new settings.
    qputenv("TARVIK_DB_PASSWORD", "not-the-password");
    // Still returns true but closes the connection; the wrong password from the environment then
    // makes the next statement throw.
    EXPECT_TRUE(TConfigDB::SetConfigDBRemoto(module.conexao_Remota));
    EXPECT_FALSE(module.conexao_Remota.isConnected());
    EXPECT_THROW(module.conexao_Remota.scalar("SELECT 1"), EDatabaseError);
}

TEST(InternetProbe, AnyHttpAnswerIsReachableAndATransportFailureIsNot)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    // A 503 answer: any HTTP reply, even an error status, counts as reachable.
    ResponderSempre(server, "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/";
    EXPECT_TRUE(probeWhileServing(base)) << "an error status is still an answer";
    // The port is saved before close, so the second probe targets a port with nothing listening.
    const quint16 port = server.serverPort();
    server.close();
    EXPECT_FALSE(probeWhileServing("http://127.0.0.1:" + QByteArray::number(port) + "/")) << "refused";
    // A string that is no URL gives false, not an exception.
    EXPECT_FALSE(probeWhileServing("not a url"));
}

// A TLS server with a certificate made for the test, answering every request with an error status.
class TlsServer : public QTcpServer {
public:
    TlsServer(QSslCertificate cert, QSslKey key) : m_cert(std::move(cert)), m_key(std::move(key)) {}

protected:
    // Each accepted descriptor becomes a QSslSocket doing the server side of TLS with the test's
    // certificate and key; an ASSERT here returns only from this override.
    void incomingConnection(qintptr descriptor) override
    {
        auto* s = new QSslSocket(this);
        ASSERT_TRUE(s->setSocketDescriptor(descriptor));
        s->setLocalCertificate(m_cert);
        s->setPrivateKey(m_key);
        // The answer is hooked before the handshake starts, so the first decrypted request already
        // gets the 404.
        Responder(s, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        s->startServerEncryption();
    }

private:
    QSslCertificate m_cert;
    QSslKey m_key;
};

TEST(InternetProbe, HttpsAnswersFromASelfSignedServerCountAsReachable)
{
    ASSERT_TRUE(QSslSocket::supportsSsl());
    QTemporaryDir dir;
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=localhost",
                              "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
    // Up to 60 seconds for openssl to make the 2048-bit RSA key and certificate.
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    QFile certFile(dir.filePath("cert.pem")), keyFile(dir.filePath("key.pem"));
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate cert(certFile.readAll(), QSsl::Pem);
    // Read as an RSA key, matching rsa:2048 above.
    const QSslKey key(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
    ASSERT_FALSE(cert.isNull());
    ASSERT_FALSE(key.isNull());

    TlsServer server(cert, key);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray port = QByteArray::number(server.serverPort());
    EXPECT_TRUE(probeWhileServing("https://127.0.0.1:" + port + "/status"));
    EXPECT_TRUE(probeWhileServing("https://localhost:" + port));

    // A plain HTTP server on the HTTPS port is no TLS answer.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    ResponderSempre(plain, "HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
    // The plain server's HTTP reply is no TLS handshake, so the probe reports the address
    // unreachable.
    EXPECT_FALSE(probeWhileServing("https://127.0.0.1:" + QByteArray::number(plain.serverPort()) + "/"));
}
