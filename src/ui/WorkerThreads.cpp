/*
 * Keeps QPointer handles to the threads it starts, so that Running can check them and the
 * destructor can wait for them. Each thread deletes itself once finished, which turns its handle
 * null.
 */
#include "ui/WorkerThreads.h"

#include "ui/ErrorReport.h"

#include <exception>

TWorkerThreads::~TWorkerThreads()
{
    for (const QPointer<QThread>& thread : std::as_const(m_threads)) {
        // A null handle means the thread has already finished and been deleted, so there is
        // nothing to wait for.
        if (thread)
            thread->wait();
    }
}

void TWorkerThreads::Start(std::function<void()> Work)
{
    QThread* thread = QThread::create([work = std::move(Work)] {
        try {
            work();
        } catch (const std::exception& e) {
            ReportarErro(QString::fromUtf8(e.what()));
        } catch (...) {
            ReportarErro(QStringLiteral("Erro desconhecido em tarefa de fundo"));
        }
    });
    // The QThread object is deleted through the event loop of the thread that created it, after
    // the thread finishes.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Handles of threads already deleted are removed first, so the list keeps only threads that
    // may still be alive.
    m_threads.removeIf([](const QPointer<QThread>& t) { return t.isNull(); });
    m_threads.append(thread);
    thread->start();
}

bool TWorkerThreads::Running() const
{
    for (const QPointer<QThread>& thread : m_threads) {
        if (thread && !thread->isFinished())
            return true;
    }
    return false;
}
