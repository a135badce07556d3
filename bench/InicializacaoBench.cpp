// Start-up time to the login screen, pauses scaled to 0: the program's own start (application object,
// start screen TFrmSplash, its start-up task) on a new device, offscreen, until TfrmLogin is shown
// and the start screen is gone. Measured from the start of main, in one of two settings:
//   InicializacaoBench sem-internet   the probe URL points at a closed local port
//   InicializacaoBench com-servidor   the probe answers and the central database is reachable
#include "Medicao.h"

#include "app/Application.h"
#include "app/FrmSplash.h"
#include "db/Tdm.h"
#include "ui/Dialogs.h"
#include "views/FrmLogin.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Stands in for the web site the reachability probe asks: any HTTP answer will do.
class TSiteDaSonda : public QTcpServer {
public:
    TSiteDaSonda()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* conexao = nextPendingConnection()) {
                connect(conexao, &QTcpSocket::readyRead, conexao, [conexao] {
                    conexao->readAll();
                    conexao->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    conexao->disconnectFromHost();
                });
                connect(conexao, &QTcpSocket::disconnected, conexao, &QObject::deleteLater);
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QByteArray Url() const { return "http://127.0.0.1:" + QByteArray::number(serverPort()) + "/"; }
};

QString Milissegundos(qint64 ns)
{
    return QStringLiteral("%1 ms").arg(double(ns) / 1e6, 0, 'f', 0);
}

bool LoginNaTela()
{
    return frmLogin && frmLogin->isVisible() && !FrmSplash;
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer relogio;
    relogio.start();
    const bool comServidor = argc > 1 && std::strcmp(argv[1], "com-servidor") == 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TARVIK_PAUSE_SCALE", "0");
    QTemporaryDir pasta;
    qputenv("TARVIK_HOME", pasta.path().toUtf8());
    // Port 1 is reserved: nothing listens there.
    if (!comServidor)
        qputenv("TARVIK_PROBE_URL", "http://127.0.0.1:1/");

    TApplication app(argc, argv);
    std::unique_ptr<TSiteDaSonda> site;
    if (comServidor) {
        site = std::make_unique<TSiteDaSonda>();
        qputenv("TARVIK_PROBE_URL", site->Url());
    }

    qint64 ateSplash = 0;
    qint64 ateLogin = -1;
    // When each status of the start-up task reached the screen, in ns since main.
    QList<QPair<QString, qint64>> etapas;
    FrmSplash = new TFrmSplash;
    QObject::connect(FrmSplash, &TFrmSplash::StatusMostrado, &app, [&](const QString& status) {
        etapas.append({status, relogio.nsecsElapsed()});
    });
    FrmSplash->show();
    ateSplash = relogio.nsecsElapsed();
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, &app, [&] {
        if (LoginNaTela()) {
            ateLogin = relogio.nsecsElapsed();
            app.quit();
        } else if (relogio.elapsed() > 60000) {
            app.quit();
        }
    });
    espera.start(1);
    app.exec();

    int codigo = 0;
    const bool conectado = dm && dm->conexao_Remota.isConnected();
    if (ateLogin < 0 || conectado != comServidor || TTvkMessageDialog::Visible()) {
        std::fprintf(stderr, "InicializacaoBench: the login screen %s, central connection %s, error shown: %s\n",
                     ateLogin < 0 ? "never came" : "came", conectado ? "open" : "closed",
                     TTvkMessageDialog::Visible() ? "yes" : "no");
        codigo = 1;
    } else {
        TResultado r;
        r.Id = comServidor ? QStringLiteral("inicio_srv") : QStringLiteral("inicio");
        r.Nome = comServidor ? QStringLiteral("início até o login (servidor acessível)")
                             : QStringLiteral("início até o login (sem internet)");
        r.Segundos = double(ateLogin) / 1e9;
        r.PicoKB = PicoMemoriaKB();
        r.Nota = QStringLiteral("desde main(), banco local criado do zero; tela inicial visível %1")
                     .arg(Milissegundos(ateSplash));
        // Each status lasts until the next one; the last until the login screen is up.
        etapas.append({QString(), ateLogin});
        for (int i = 0; i + 1 < etapas.size(); ++i)
            r.Nota += QStringLiteral(", \"%1\" %2")
                          .arg(etapas.at(i).first, Milissegundos(etapas.at(i + 1).second - etapas.at(i).second));
        ImprimirResultado(r);
    }

    QThreadPool::globalInstance()->waitForDone();
    delete frmLogin.data();
    if (dm)
        dm->conexao_Remota.close();
    delete dm;
    dm = nullptr;
    return codigo;
}
