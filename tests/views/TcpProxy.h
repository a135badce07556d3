#pragma once

#include <QByteArray>
#include <QObject>
#include <QSslConfiguration>
#include <QTcpServer>

#include <functional>

class QSslSocket;

// A TCP relay between the application and the test's MariaDB server, run by the test's own event
// loop. A connection that asks for TLS gets it from the relay, with the test server's own
// certificate, and the relay speaks TLS to the server in turn: the application checks the server
// as it always does, and the relay still reads the statements in between. It can "stop the server" in the middle of a conversation, every connection cut and nothing
// listening any more until Reabrir:
// - the first time the application sends a given text (a statement), before the text goes on;
//   or, instead of the cut, a step of the test's own runs there and the text then goes on;
// - when the server answers the first statement whose text (or prepared text) holds a given text:
//   the answer is lost with the connection, or a step of the test's own runs before it goes on;
// - at the n-th statement the application runs (text queries and prepared-statement executions,
//   counted over every connection), either before it reaches the server or after the server ran
//   it but before its answer gets back.
class TcpProxy : public QObject {
    Q_OBJECT
public:
    enum class TMomento { AntesDoServidor, AntesDaResposta };

    explicit TcpProxy(quint16 portaDestino);

    quint16 porta() const { return m_porta; }
    void CortarAoVer(const QByteArray& trecho) { m_trecho = trecho; }
    void AgirAoVer(const QByteArray& trecho, std::function<void()> acao)
    {
        m_trecho = trecho;
        m_acao = std::move(acao);
    }
    void CortarNaRespostaAoVer(const QByteArray& trecho);
    void AgirNaRespostaAoVer(const QByteArray& trecho, std::function<void()> acao);
    void CortarNoComando(int n, TMomento momento)
    {
        m_comandoAlvo = n;
        m_momento = momento;
    }
    bool cortado() const { return m_cortado; }
    // Statements relayed since the proxy was made or reopened.
    int comandos() const { return m_comandos; }
    // Every byte the server sent to the application through the proxy, as the application read it
    // (decrypted when the link is TLS).
    const QByteArray& respostas() const { return m_respostas; }
    // Listens again on the same port, relaying everything.
    void Reabrir();
    // The connections open now stop relaying and stay open, as a network that silently drops an idle
    // connection; connections made after go on as before.
    void Silenciar();

private:
    struct TLeitorPacotes;
    class TEscuta;

    // Takes a new connection once its first packet says whether the application asks for TLS.
    void Aceitar(qintptr descritor);
    void Relatar(QSslSocket* cliente, QSslSocket* servidor);
    void Cortar();
    // How many bytes of the client's data may go on before the cut; -1 when all of it may.
    // What happens when the server answers the statement: true when the answer may go on.
    using TNaResposta = std::function<bool()>;
    qsizetype ContarComandos(TLeitorPacotes& leitor, const QByteArray& dados, TNaResposta& naResposta);

    TEscuta* m_servidor;
    QSslConfiguration m_tlsDoServidor;
    quint16 m_destino;
    quint16 m_porta = 0;
    QByteArray m_trecho;
    std::function<void()> m_acao;
    int m_comandoAlvo = 0;
    TMomento m_momento = TMomento::AntesDoServidor;
    int m_comandos = 0;
    bool m_cortado = false;
    QByteArray m_respostas;
    // Armed when the text of a *NaRespostaAoVer was seen: the next statement run gets it.
    TNaResposta m_naResposta;
    bool m_naProximaExecucao = false;
};
