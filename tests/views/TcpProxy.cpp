#include "TcpProxy.h"

#include <QFile>
#include <QSocketNotifier>
#include <QSslKey>
#include <QSslSocket>

#include <cerrno>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {
// Client commands of the MySQL protocol that run a statement.
constexpr quint8 kComQuery = 0x03;
constexpr quint8 kComStmtExecute = 0x17;
constexpr int kCabecalho = 4;
// The packet a client sends, in the clear, to ask for TLS before it signs in: 32 bytes of
// capabilities, sequence 1, with the TLS capability set.
constexpr qint64 kPedidoTls = 32;
constexpr quint32 kCapacidadeTls = 0x800;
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

// Hands each new connection over as it comes, before Qt reads anything from it: its first packet
// must be read to the byte, so that what follows stays for the TLS handshake.
class TcpProxy::TEscuta : public QTcpServer {
public:
    explicit TEscuta(TcpProxy* Proxy) : QTcpServer(Proxy), m_proxy(Proxy) {}

protected:
    void incomingConnection(qintptr Descritor) override { m_proxy->Aceitar(Descritor); }

private:
    TcpProxy* m_proxy;
};

namespace {
QSslConfiguration TlsDoServidorDeTeste()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QFile certificado(qEnvironmentVariable("TARVIK_TEST_MYSQL_CERT"));
    QFile chave(qEnvironmentVariable("TARVIK_TEST_MYSQL_KEY"));
    if (certificado.open(QIODevice::ReadOnly) && chave.open(QIODevice::ReadOnly)) {
        tls.setLocalCertificate(QSslCertificate(&certificado));
        tls.setPrivateKey(QSslKey(&chave, QSsl::Ec));
    }
    else
        qWarning("TcpProxy: TARVIK_TEST_MYSQL_CERT/KEY unreadable; a TLS client will be refused");
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

// The first packet of a client, looked at without taking it: 1 when it asks for TLS, 0 when it
// signs in in the clear, -1 while it has not all arrived.
int PedeTls(const char* Dados, qint64 Lidos)
{
    if (Lidos < kCabecalho)
        return -1;
    const auto b = [&](int i) { return quint32(quint8(Dados[i])); };
    const qint64 tamanho = b(0) | (b(1) << 8) | (b(2) << 16);
    if (b(3) != 1 || tamanho != kPedidoTls)
        return 0;
    if (Lidos < kCabecalho + kPedidoTls)
        return -1;
    return (b(4) | (b(5) << 8)) & kCapacidadeTls ? 1 : 0;
}
} // namespace

TcpProxy::TcpProxy(quint16 portaDestino)
    : m_servidor(new TEscuta(this)), m_tlsDoServidor(TlsDoServidorDeTeste()), m_destino(portaDestino)
{
    m_servidor->listen(QHostAddress::LocalHost, 0);
    m_porta = m_servidor->serverPort();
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
    m_servidor->listen(QHostAddress::LocalHost, m_porta);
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

void TcpProxy::Aceitar(qintptr Descritor)
{
    auto* servidor = new QSslSocket(this);
    servidor->setPeerVerifyMode(QSslSocket::VerifyNone);
    // Until the client's first packet is read, the client is a bare descriptor watched here.
    auto* espera = new QSocketNotifier(Descritor, QSocketNotifier::Read, this);
    // Once only: a notifier turned off has handed its descriptor over or closed it already.
    const auto desistir = [espera, servidor] {
        if (!espera->isEnabled())
            return;
        espera->setEnabled(false);
        ::close(int(espera->socket()));
        espera->deleteLater();
        servidor->abort();
        servidor->deleteLater();
    };
    connect(servidor, &QSslSocket::readyRead, espera, [servidor, Descritor] {
        const QByteArray saudacao = servidor->readAll();
        ::send(int(Descritor), saudacao.constData(), size_t(saudacao.size()), MSG_NOSIGNAL);
    });
    connect(servidor, &QSslSocket::disconnected, espera, desistir);
    connect(espera, &QSocketNotifier::activated, this, [this, espera, servidor, Descritor, desistir] {
        char pacote[kCabecalho + kPedidoTls];
        const ssize_t lidos = ::recv(int(Descritor), pacote, sizeof pacote, MSG_PEEK);
        if (lidos == 0 || (lidos < 0 && errno != EAGAIN && errno != EINTR)) {
            desistir();
            return;
        }
        const int tls = PedeTls(pacote, lidos);
        if (tls < 0)
            return;
        espera->setEnabled(false);
        espera->deleteLater();
        disconnect(servidor, nullptr, espera, nullptr);
        auto* cliente = new QSslSocket(this);
        if (tls == 1)
            ::recv(int(Descritor), pacote, sizeof pacote, 0);
        cliente->setSocketDescriptor(Descritor);
        Relatar(cliente, servidor);
        if (tls == 1) {
            servidor->write(pacote, sizeof pacote);
            servidor->startClientEncryption();
            cliente->setSslConfiguration(m_tlsDoServidor);
            cliente->startServerEncryption();
        }
    });
    servidor->connectToHost(QHostAddress::LocalHost, m_destino);
}

void TcpProxy::Relatar(QSslSocket* cliente, QSslSocket* servidor)
{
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
    connect(servidor, &QTcpSocket::readyRead, this, [cliente, servidor, naResposta, this] {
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
}

void TcpProxy::Silenciar()
{
    for (QTcpSocket* s : findChildren<QTcpSocket*>())
        s->setProperty(kMudo, true);
}

void TcpProxy::Cortar()
{
    m_cortado = true;
    m_servidor->close();
    for (QSocketNotifier* espera : findChildren<QSocketNotifier*>()) {
        if (!espera->isEnabled())
            continue;
        espera->setEnabled(false);
        ::close(int(espera->socket()));
        espera->deleteLater();
    }
    for (QTcpSocket* s : findChildren<QTcpSocket*>())
        s->abort();
}
