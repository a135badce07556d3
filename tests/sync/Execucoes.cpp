/*
 * Starts one child program per run, each with its own TcpProxy aimed at the fleet's server port
 * and an environment that sends the program's database traffic to that relay, set to cut at a
 * statement when the run asks for it. While they run, Durante works on a second thread and this
 * thread pumps Qt events so the relays keep moving data. It polls each program's merged output and
 * kills a program that printed a line PARADO or outlived the shared deadline. After every program
 * has ended it joins the thread, rethrows any exception from Durante, and builds one result per
 * run in the order of Execucoes.
 */
#include "Execucoes.h"

#include "../views/TcpProxy.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTimer>

#include <exception>
#include <memory>
#include <thread>

namespace {

// A run that has not ended in this time is stuck; it is killed and counts as failed.
constexpr int kLimiteMs = 120 * 1000;

// State of one run: the relay and the program are owned here, so both go away with the vector.
// saida gathers the merged stdout and stderr across polls, and morto records that kill was already
// requested so it is not sent again.
struct TEmAndamento {
    std::unique_ptr<TcpProxy> relay;
    std::unique_ptr<QProcess> programa;
    QByteArray saida;
    bool morto = false;
};

// Starts from the test process's own environment and overrides the device folder, the account and
// the connection. The host is loopback and the port is the relay's, not the server's, so each
// statement of the program passes through this run's relay.
QProcessEnvironment Ambiente(const TAparelho& Aparelho, quint16 Porta)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVIK_HOME"), Aparelho.pasta.path());
    env.insert(QStringLiteral("TARVIK_DB_HOST"), QStringLiteral("127.0.0.1"));
    env.insert(QStringLiteral("TARVIK_DB_PORT"), QString::number(Porta));
    env.insert(QStringLiteral("TARVIK_DB_NAME"), Aparelho.conta.database);
    env.insert(QStringLiteral("TARVIK_DB_USER"), Aparelho.conta.user);
    env.insert(QStringLiteral("TARVIK_DB_PASSWORD"), Aparelho.conta.password);
    env.insert(QStringLiteral("TARVIK_DB_CA"), Aparelho.conta.caFile);
    env.insert(QStringLiteral("TARVIK_DB_REQUIRE_TLS"), QStringLiteral("1"));
    env.insert(QStringLiteral("TARVIK_DB_CONNECT_TIMEOUT"), QStringLiteral("5"));
    env.insert(QStringLiteral("TARVIK_PAUSE_SCALE"), QStringLiteral("0"));
    return env;
}

} // namespace

QList<TResultadoExecucao> Executar(TFrota& Frota, const QList<TExecucao>& Execucoes,
                                   const std::function<void()>& Durante)
{
    // Sized once and never resized, so the references r taken below stay valid and runs[i] matches
    // Execucoes[i].
    std::vector<TEmAndamento> runs(Execucoes.size());
    for (int i = 0; i < Execucoes.size(); ++i) {
        const TExecucao& e = Execucoes.at(i);
        TEmAndamento& r = runs[i];
        r.relay = std::make_unique<TcpProxy>(Frota.portaServidor());
        // Only the two cut faults arm the relay; Nenhuma and Morte leave it passing everything.
        if (e.falta == TExecucao::TFalta::CorteAntes)
            r.relay->CortarNoComando(e.onde, TcpProxy::TMomento::AntesDoServidor);
        else if (e.falta == TExecucao::TFalta::CorteResposta)
            r.relay->CortarNoComando(e.onde, TcpProxy::TMomento::AntesDaResposta);
        r.programa = std::make_unique<QProcess>();
        r.programa->setProcessEnvironment(Ambiente(*e.aparelho, r.relay->porta()));
        r.programa->setProcessChannelMode(QProcess::MergedChannels);
        // The third argument carries onde only for Morte: {Morte, onde=3} passes "3", while
        // {CorteAntes, onde=3} passes "0" because that fault lives in the relay.
        r.programa->start(QStringLiteral(TARVIK_SIM_APARELHO),
                          {QString::number(TFrota::kEmpresa), e.tecnico,
                           QString::number(e.falta == TExecucao::TFalta::Morte ? e.onde : 0),
                           QString::number(e.aparelho->atrasoSegundos)});
    }
    // The back office works on a thread of its own: a row it waits for may be locked by a run whose
    // statements go through a relay of this thread.
    std::exception_ptr erroDurante;
    std::thread durante;
    // With an empty Durante no thread starts, and the joinable check below skips the join.
    if (Durante)
        durante = std::thread([&] {
            try {
                // An exception leaving a std::thread function would call std::terminate, so it is
                // stored and rethrown on this thread after the join.
                Durante();
            } catch (...) {
                erroDurante = std::current_exception();
            }
        });

    // The relays live on this thread: its events go on until every program ended.
    QTimer despertador;
    // The 20 ms ticks wake processEvents(WaitForMoreEvents) even when no relay has traffic, so
    // output and the deadline are rechecked regularly.
    despertador.start(20);
    // One deadline for all runs, counted from here, not from each program's start.
    const QDeadlineTimer limite(kLimiteMs);
    for (;;) {
        bool algum = false;
        for (TEmAndamento& r : runs) {
            // Read before the state check, so output written just before a program ended is not
            // lost.
            r.saida += r.programa->readAll();
            if (r.programa->state() == QProcess::NotRunning)
                continue;
            algum = true;
            // The marker must be a whole line, at the start or after a newline. Once the deadline
            // passes, every program still running is killed on this pass.
            if (!r.morto && (r.saida.contains("\nPARADO\n") || r.saida.startsWith("PARADO\n") || limite.hasExpired())) {
                r.morto = true;
                r.programa->kill();
            }
        }
        if (!algum)
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (durante.joinable())
        durante.join();
    if (erroDurante)
        std::rethrow_exception(erroDurante);

    QList<TResultadoExecucao> resultados;
    for (int i = 0; i < Execucoes.size(); ++i) {
        TEmAndamento& r = runs[i];
        r.saida += r.programa->readAll();
        TResultadoExecucao res;
        // A killed program ends with CrashExit, so it never counts as completed.
        const bool terminou = r.programa->exitStatus() == QProcess::NormalExit;
        res.completou = terminou && r.programa->exitCode() == 0;
        const bool parou = r.saida.contains("PARADO\n");
        // For Morte the marker in the output shows the step was reached; for the other faults the
        // relay is asked whether it cut.
        res.faltaAconteceu = Execucoes.at(i).falta == TExecucao::TFalta::Morte ? parou : r.relay->cortado();
        for (const QByteArray& linha : r.saida.split('\n')) {
            // "FALHA: " is 7 characters, so mid(7) keeps only the message.
            if (linha.startsWith("FALHA: "))
                res.falhas << QString::fromUtf8(linha.mid(7));
        }
        // Killed without being told to, or fallen on its own: its last words say where.
        if (!terminou && !parou)
            res.falhas << QStringLiteral("o programa terminou sem ser mandado: ") +
                              QString::fromUtf8(r.saida.right(400));
        resultados << res;
    }
    return resultados;
}
