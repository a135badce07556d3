#include "TcpProxy.h"

#include <QTcpSocket>

#include <memory>

TcpProxy::TcpProxy(quint16 portaDestino) : m_destino(portaDestino)
{
    connect(&m_servidor, &QTcpServer::newConnection, this, &TcpProxy::Aceitar);
    m_servidor.listen(QHostAddress::LocalHost, 0);
    m_porta = m_servidor.serverPort();
}

void TcpProxy::Reabrir()
{
    m_trecho.clear();
    m_cortado = false;
    m_servidor.listen(QHostAddress::LocalHost, m_porta);
}

void TcpProxy::Aceitar()
{
    while (QTcpSocket* cliente = m_servidor.nextPendingConnection()) {
        cliente->setParent(this);
        auto* servidor = new QTcpSocket(this);
        // The text looked for may arrive split between two reads.
        auto janela = std::make_shared<QByteArray>();
        connect(cliente, &QTcpSocket::readyRead, this, [this, cliente, servidor, janela] {
            const QByteArray dados = cliente->readAll();
            janela->append(dados);
            if (!m_trecho.isEmpty() && janela->contains(m_trecho)) {
                Cortar();
                return;
            }
            *janela = janela->right(qMax<qsizetype>(m_trecho.size(), 1));
            servidor->write(dados);
        });
        connect(servidor, &QTcpSocket::readyRead, this, [cliente, servidor] { cliente->write(servidor->readAll()); });
        connect(cliente, &QTcpSocket::disconnected, servidor, &QTcpSocket::disconnectFromHost);
        connect(servidor, &QTcpSocket::disconnected, cliente, &QTcpSocket::disconnectFromHost);
        connect(cliente, &QTcpSocket::disconnected, cliente, &QObject::deleteLater);
        connect(servidor, &QTcpSocket::disconnected, servidor, &QObject::deleteLater);
        servidor->connectToHost(QHostAddress::LocalHost, m_destino);
    }
}

void TcpProxy::Cortar()
{
    m_cortado = true;
    m_servidor.close();
    for (QTcpSocket* s : findChildren<QTcpSocket*>())
        s->abort();
}
