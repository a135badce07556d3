#pragma once

#include <QList>
#include <QPointer>
#include <QThread>

#include <functional>

// The background threads a screen starts, one per operation: each runs its procedure and is freed when
// it ends. They reach widgets only through Synchronize/Queue. The owner's destruction waits for those
// still running, so the owner must not be destroyed while one of them waits for the UI thread.
class TWorkerThreads {
public:
    TWorkerThreads() = default;
    TWorkerThreads(const TWorkerThreads&) = delete;
    TWorkerThreads& operator=(const TWorkerThreads&) = delete;
    ~TWorkerThreads();

    // Starts a thread running Work; an error escaping it goes to the global error report.
    void Start(std::function<void()> Work);
    // Whether a thread started here has not finished yet.
    bool Running() const;

private:
    QList<QPointer<QThread>> m_threads; // touched on the UI thread only
};
