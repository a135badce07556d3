// A synchronisation run of every group, as the synchronisation screen starts it, on the device of
// the data folder TARVIK_HOME names (the central database as TARVIK_DB_* say). It prints each
// progress text; at the first one that starts with the given text it prints "PARADO" and waits
// there for ever, so that a test can kill the process in the middle of the run, as a device that
// loses its power.
//   tarvik_sync_probe EMPRESA_ID TECNICO_UUID TEXTO
#include "db/Tdm.h"
#include "sync/ThreadSincronizacao.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s EMPRESA_ID TECNICO_UUID TEXTO\n", argv[0]);
        return 2;
    }
    const QString parada = QString::fromLocal8Bit(argv[3]);
    Tdm modulo;
    dm = &modulo;
    TThreadSincronizacao execucao(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]),
                                  TGruposSincronizacao{},
                                  [&parada](const QString& Msg, TMsgDlgType) {
                                      std::printf("%s\n", Msg.toUtf8().constData());
                                      std::fflush(stdout);
                                      if (!Msg.startsWith(parada))
                                          return;
                                      std::printf("PARADO\n");
                                      std::fflush(stdout);
                                      for (;;)
                                          QThread::sleep(60);
                                  },
                                  {});
    execucao.start();
    execucao.wait();
    std::printf("FIM\n");
    return execucao.TerminouComErro() ? 1 : 0;
}
