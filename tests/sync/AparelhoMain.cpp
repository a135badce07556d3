// One device's synchronisation run in a program of its own, as the synchronisation screen starts
// it, so that the simulation can run several devices at once and kill one mid-run. The data folder
// is TARVIK_HOME, the central database as TARVIK_DB_* say.
//   tarvik_sim_aparelho EMPRESA_ID TECNICO_UUID PARAR_EM ATRASO_SEGUNDOS
// Every notification is printed on a line of its own, failures after "FALHA: ". At the PARAR_EM-th
// notification (0: never) it prints "PARADO" and waits there until it is killed. ATRASO_SEGUNDOS
// sets the device's clock that far behind. Exit status 0 when the run reported nothing wrong.
#include "db/Tdm.h"
#include "support/RelogioFixo.h"
#include "sync/ThreadSincronizacao.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>

namespace {

void Imprimir(const QString& Linha)
{
    std::printf("%s\n", Linha.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s EMPRESA_ID TECNICO_UUID PARAR_EM ATRASO_SEGUNDOS\n", argv[0]);
        return 2;
    }
    const int pararEm = QString::fromLocal8Bit(argv[3]).toInt();
    const int atraso = QString::fromLocal8Bit(argv[4]).toInt();
    // A clock held that far behind for the whole run, set before the local file opens.
    std::unique_ptr<RelogioFixo> relogio;
    if (atraso != 0)
        relogio = std::make_unique<RelogioFixo>(qEnvironmentVariableIsSet("TZ") ? qgetenv("TZ") : QByteArray("UTC"),
                                                QDateTime::currentDateTimeUtc().addSecs(-atraso));
    Tdm modulo;
    dm = &modulo;
    std::atomic<int> vistas{0};
    std::atomic<bool> falhou{false};
    TThreadSincronizacao execucao(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]),
                                  TGruposSincronizacao{},
                                  [&](const QString& Msg, TMsgDlgType Kind) {
                                      const bool falha = Kind == mtError || Kind == mtWarning;
                                      if (falha)
                                          falhou = true;
                                      Imprimir(falha ? QStringLiteral("FALHA: ") + Msg : Msg);
                                      if (++vistas != pararEm)
                                          return;
                                      Imprimir(QStringLiteral("PARADO"));
                                      for (;;)
                                          QThread::sleep(60);
                                  },
                                  {});
    execucao.start();
    execucao.wait();
    if (execucao.TerminouComErro())
        Imprimir(QStringLiteral("FALHA: ") + execucao.ErroFatal());
    dm = nullptr;
    return falhou || execucao.TerminouComErro() ? 1 : 0;
}
