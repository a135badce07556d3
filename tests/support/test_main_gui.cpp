#include "app/IdiomaDoPrograma.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Whether a PulseAudio client loop runs in this process: its thread bears the library's name.
bool LacoDoPulseAudioAtivo()
{
    const QDir tarefas(QStringLiteral("/proc/self/task"));
    for (const QString& tarefa : tarefas.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile nome(tarefas.filePath(tarefa + QStringLiteral("/comm")));
        if (nome.open(QIODevice::ReadOnly) && nome.readAll().trimmed() == "threaded-ml")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // The screens under test speak the program's language, as they do in the program.
    AplicarIdiomaDoPrograma();
    ::testing::InitGoogleTest(&argc, argv);
    const int resultado = RUN_ALL_TESTS();
    // No worker thread may be ending while the leak check stops the process's threads at exit.
    QThreadPool::globalInstance()->waitForDone();
    // Qt Multimedia 6.4 ends its PulseAudio connection from a static destructor without holding the
    // connection's loop, racing that loop's own thread: now and then PulseAudio aborts the process
    // after every test has passed. A process that used sound leaves with its verdict before that,
    // and so without the leak check at exit; the others end normally and keep it.
    if (LacoDoPulseAudioAtivo()) {
        std::fflush(nullptr);
        _exit(resultado);
    }
    return resultado;
}
