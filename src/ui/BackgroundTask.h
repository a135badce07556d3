#pragma once

#include "ui/Loading.h"

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>

// Runs work on a worker thread under the loading overlay, then hands its result to done on the UI
// thread, unless context was destroyed meanwhile. work never touches a widget and never raises.
template <typename T>
void RunWithLoading(QObject* context, const QString& status, std::function<T()> work, std::function<void(T)> done)
{
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcher<T>::finished, context, [watcher, done = std::move(done)] {
        T result = watcher->result();
        watcher->deleteLater();
        done(std::move(result));
    });
    watcher->setFuture(QtConcurrent::run([status, work = std::move(work)] {
        try {
            TLoading::MsgSync(status);
        } catch (...) {
            // No form to cover: the work runs all the same.
        }
        T result = work();
        TLoading::Hide();
        return result;
    }));
}
