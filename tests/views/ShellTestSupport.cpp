/*
 * Implements the helpers the shell tests share: loopback servers that answer with an empty 204 or
 * stay silent, a URL where nothing listens, waiting for dialogs, and running the event loop under
 * a 20-second limit. It also creates and frees the global data module and opens the home screen
 * with a fixed login context.
 */
#include "ShellTestSupport.h"

#include "../ui/GuiTestSupport.h"
#include "db/Tdm.h"
#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/Loading.h"
#include "views/FrmHome.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

// Saves the overlay colour when constructed; the destructor puts it back, so the object must exist
// before the login screen changes it.
KeepOverlayColour::KeepOverlayColour() : m_colour(TLoading::GetInstance()->CorBackground())
{
}

KeepOverlayColour::~KeepOverlayColour()
{
    TLoading::GetInstance()->setCorBackground(m_colour);
}

LocalWebServer::LocalWebServer()
{
    // Any request gets the same reply once data arrives, without being parsed. The socket then
    // disconnects and is deleted on its disconnected signal.
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // With no port given, the system picks a free one; Url reads it back.
    listen(QHostAddress::LocalHost);
}

QByteArray LocalWebServer::Url() const
{
    return "http://127.0.0.1:" + QByteArray::number(serverPort()) + "/";
}

SilentServer::SilentServer()
{
    // Connections are accepted, but nothing ever reads or writes them.
    listen(QHostAddress::LocalHost);
}

QByteArray ClosedUrl()
{
    // Port 1 is reserved and nothing listens there on a test machine.
    return "http://127.0.0.1:1/";
}

TTvkMessageDialog* WaitForDialog()
{
    // The wait's result is ignored; whatever is visible afterwards is returned, null if none
    // appeared.
    WaitUntil([] { return TTvkMessageDialog::Visible() != nullptr; });
    return TTvkMessageDialog::Visible();
}

bool RunsUntilQuit(const std::function<void()>& Action)
{
    // Starts true; only the timer flips it, exiting the loop with code 1. The Action is queued at
    // zero delay so it runs inside exec.
    bool quit = true;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&quit] {
        quit = false;
        QCoreApplication::exit(1);
    });
    limit.start(20000);
    QTimer::singleShot(0, Action);
    QCoreApplication::exec();
    return quit;
}

void CreateDataModule()
{
    dm = new Tdm;
}

void FreeDataModule()
{
    // Events are served meanwhile: a task may still be waiting for the UI thread.
    WaitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
    delete dm;
    dm = nullptr;
}

TFrmMain* OpenHome()
{
    FrmMain = new TFrmMain;
    FrmMain->setEmpresa_id(1);
    FrmMain->setEmpresa_Nome(QStringLiteral("Tarvik Demonstração"));
    FrmMain->setFuncionario_uuid(QStringLiteral("{4A1631D5-1A87-4C85-A5A9-E2D37BC27155}"));
    FrmMain->setFuncionario_Nome(QStringLiteral("Rafael Nogueira Campos"));
    FrmMain->setFuncionario_Cargo(QStringLiteral("Técnico de Campo"));
    SetMainForm(FrmMain);
    FrmMain->show();
    // Null when the window was not exposed in time.
    return QTest::qWaitForWindowExposed(FrmMain) ? FrmMain.data() : nullptr;
}
