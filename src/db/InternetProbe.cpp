#include "db/cConfigDB.h"

#include "db/RemoteConfig.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

namespace {
constexpr int kProbeTimeoutMs = 5000;
}

// Blocking sockets keep the probe free of event loops: it runs on the start-up task's thread.
bool VerificarConexaoInternet()
{
    const QUrl url(ProbeUrl());
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const bool https = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const quint16 port = quint16(url.port(https ? 443 : 80));

    std::unique_ptr<QTcpSocket> socket;
    if (https) {
        if (!QSslSocket::supportsSsl())
            return false;
        auto ssl = std::make_unique<QSslSocket>();
        // Only reachability is asked: nothing is sent but the GET and the answer is ignored, so a
        // certificate this device cannot vouch for (a proxy's, a self-signed one) still means reachable.
        ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->connectToHostEncrypted(url.host(), port);
        if (!ssl->waitForEncrypted(kProbeTimeoutMs))
            return false;
        socket = std::move(ssl);
    } else {
        socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(url.host(), port);
        if (!socket->waitForConnected(kProbeTimeoutMs))
            return false;
    }

    const QByteArray path = url.path().isEmpty() ? QByteArray("/") : url.path(QUrl::FullyEncoded).toLatin1();
    const QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: " + url.host().toLatin1() +
                               "\r\nUser-Agent: Tarvik\r\nConnection: close\r\n\r\n";
    socket->write(request);
    if (!socket->waitForBytesWritten(kProbeTimeoutMs))
        return false;

    // Any HTTP answer counts, an error status included; only the transport can fail the probe.
    QByteArray answer;
    while (answer.size() < 5) {
        if (socket->bytesAvailable() == 0 && !socket->waitForReadyRead(kProbeTimeoutMs))
            break;
        answer += socket->readAll();
    }
    return answer.startsWith("HTTP/");
}
