#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

// A TCP relay between the application and the test's MariaDB server, run by the test's own event
// loop. It can "stop the server" in the middle of a conversation: the first time the application
// sends a given text (a statement), every connection is cut before the text goes on, and nothing
// listens any more until Reabrir.
class TcpProxy : public QObject {
    Q_OBJECT
public:
    explicit TcpProxy(quint16 portaDestino);

    quint16 porta() const { return m_porta; }
    void CortarAoVer(const QByteArray& trecho) { m_trecho = trecho; }
    bool cortado() const { return m_cortado; }
    // Listens again on the same port, relaying everything.
    void Reabrir();

private:
    void Aceitar();
    void Cortar();

    QTcpServer m_servidor;
    quint16 m_destino;
    quint16 m_porta = 0;
    QByteArray m_trecho;
    bool m_cortado = false;
};
