/*
 * Runs procedures on the application's thread, either waiting for them (Synchronize) or not
 * (Queue), and calls them directly when the caller is already on that thread. An error from a
 * waited-for procedure is carried back through an exception_ptr and rethrown to the caller; an
 * error from a queued one can only be logged.
 */
#include "ui/UiThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

#include <exception>

namespace {

// Nobody waits for a queued procedure, so its error can only be logged.
void RunReportingErrors(const std::function<void()>& proc)
{
    try {
        proc();
    } catch (const std::exception& e) {
        qCritical("Erro em procedimento da interface: %s", e.what());
    } catch (...) {
        qCritical("Erro desconhecido em procedimento da interface");
    }
}

} // namespace

bool IsUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // False before an application object exists.
    return app && QThread::currentThread() == app->thread();
}

void Synchronize(const std::function<void()>& proc)
{
    if (IsUiThread()) {
        proc();
        return;
    }
    std::exception_ptr error;
    // Capturing proc and error by reference is valid because BlockingQueuedConnection keeps this
    // thread waiting until the lambda has run.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&proc, &error] {
            try {
                proc();
            } catch (...) {
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

void Queue(const std::function<void()>& proc, QObject* context)
{
    if (IsUiThread()) {
        RunReportingErrors(proc);
        return;
    }
    QObject* target = context ? context : QCoreApplication::instance();
    // proc is copied into the lambda because the caller does not wait, and its own reference may
    // be gone by the time the UI thread runs it.
    QMetaObject::invokeMethod(target, [proc] { RunReportingErrors(proc); }, Qt::QueuedConnection);
}
