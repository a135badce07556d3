#include "TcpProxy.h"

#include <QTcpSocket>

#include <memory>
#include <utility>

namespace {
// Client commands of the MySQL protocol that run a statement.
constexpr quint8 kComQuery = 0x03;
constexpr quint8 kComStmtExecute = 0x17;
constexpr int kCabecalho = 4;
// Set on the client side of a connection that no longer relays anything.
constexpr const char* kMudo = "mudo";
} // namespace

// Follows the packets the client sends: 3 bytes of length, 1 of sequence, then the payload, whose
// first byte is the command when the sequence is 0.
struct TcpProxy::TLeitorPacotes {
    QByteArray cabecalho;
    qint64 restante = 0;
    bool esperandoComando = false;
};

TcpProxy::TcpProxy(quint16 portaDestino) : m_destino(portaDestino)
{
    connect(&m_servidor, &QTcpServer::newConnection, this, &TcpProxy::Aceitar);
    m_servidor.listen(QHostAddress::LocalHost, 0);
    m_porta = m_servidor.serverPort();
}

void TcpProxy::Reabrir()
{
    m_trecho.clear();
    m_acao = {};
    m_comandoAlvo = 0;
    m_naResposta = {};
    m_naProximaExecucao = false;
    m_comandos = 0;
    m_cortado = false;
    m_servidor.listen(QHostAddress::LocalHost, m_porta);
}

void TcpProxy::CortarNaRespostaAoVer(const QByteArray& trecho)
{
    m_trecho = trecho;
    m_naResposta = [this] {
        Cortar();
        return false;
    };
}

void TcpProxy::AgirNaRespostaAoVer(const QByteArray& trecho, std::function<void()> acao)
{
    m_trecho = trecho;
    m_naResposta = [acao = std::move(acao)] {
        acao();
        return true;
    };
}

qsizetype TcpProxy::ContarComandos(TLeitorPacotes& leitor, const QByteArray& dados, TNaResposta& naResposta)
{
    qsizetype pos = 0;
    while (pos < dados.size()) {
        if (leitor.esperandoComando) {
            leitor.esperandoComando = false;
            const auto comando = quint8(dados.at(pos));
            if (comando == kComQuery || comando == kComStmtExecute) {
                ++m_comandos;
                // A text query holds the text itself; a prepared one runs at its next execution.
                if (std::exchange(m_naProximaExecucao, false))
                    naResposta = std::exchange(m_naResposta, {});
                if (m_comandos == m_comandoAlvo) {
                    if (m_momento == TMomento::AntesDoServidor)
                        return qMax<qsizetype>(0, pos - kCabecalho);
                    naResposta = [this] {
                        Cortar();
                        return false;
                    };
                }
            }
        }
        if (leitor.restante > 0) {
            const qint64 n = qMin<qint64>(leitor.restante, dados.size() - pos);
            leitor.restante -= n;
            pos += n;
            continue;
        }
        leitor.cabecalho.append(dados.at(pos++));
        if (leitor.cabecalho.size() == kCabecalho) {
            const auto b = [&](int i) { return qint64(quint8(leitor.cabecalho.at(i))); };
            leitor.restante = b(0) | (b(1) << 8) | (b(2) << 16);
            leitor.esperandoComando = b(3) == 0 && leitor.restante > 0;
            leitor.cabecalho.clear();
        }
    }
    return -1;
}

void TcpProxy::Aceitar()
{
    while (QTcpSocket* cliente = m_servidor.nextPendingConnection()) {
        cliente->setParent(this);
        auto* servidor = new QTcpSocket(this);
        // The text looked for may arrive split between two reads.
        auto janela = std::make_shared<QByteArray>();
        auto leitor = std::make_shared<TLeitorPacotes>();
        auto naResposta = std::make_shared<TNaResposta>();
        connect(cliente, &QTcpSocket::readyRead, this, [this, cliente, servidor, janela, leitor, naResposta] {
            const QByteArray dados = cliente->readAll();
            if (cliente->property(kMudo).toBool())
                return;
            janela->append(dados);
            if (!m_trecho.isEmpty() && janela->contains(m_trecho)) {
                m_trecho.clear();
                if (m_naResposta)
                    m_naProximaExecucao = true;
                else if (m_acao)
                    std::exchange(m_acao, {})();
                else {
                    Cortar();
                    return;
                }
            }
            *janela = janela->right(qMax<qsizetype>(m_trecho.size(), 1));
            const qsizetype permitido = ContarComandos(*leitor, dados, *naResposta);
            if (permitido >= 0) {
                servidor->write(dados.left(permitido));
                servidor->flush();
                Cortar();
                return;
            }
            servidor->write(dados);
        });
        connect(servidor, &QTcpSocket::readyRead, this, [this, cliente, servidor, naResposta] {
            // The server ran the statement: its answer may be lost with the connection.
            if (*naResposta && !std::exchange(*naResposta, {})())
                return;
            const QByteArray resposta = servidor->readAll();
            if (!cliente->property(kMudo).toBool()) {
                m_respostas += resposta;
                cliente->write(resposta);
            }
        });
        connect(cliente, &QTcpSocket::disconnected, servidor, &QTcpSocket::disconnectFromHost);
        connect(servidor, &QTcpSocket::disconnected, cliente, &QTcpSocket::disconnectFromHost);
        connect(cliente, &QTcpSocket::disconnected, cliente, &QObject::deleteLater);
        connect(servidor, &QTcpSocket::disconnected, servidor, &QObject::deleteLater);
        servidor->connectToHost(QHostAddress::LocalHost, m_destino);
    }
}

void TcpProxy::Silenciar()
{
    for (QTcpSocket* s : findChildren<QTcpSocket*>())
        s->setProperty(kMudo, true);
}

void TcpProxy::Cortar()
{
    m_cortado = true;
    m_servidor.close();
    for (QTcpSocket* s : findChildren<QTcpSocket*>())
        s->abort();
}
