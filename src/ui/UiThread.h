#pragma once

#include <QObject>

#include <functional>

// True on the thread that owns the application object (the UI thread).
bool IsUiThread();

// Runs proc on the UI thread and waits for it; runs it at once when already there.
// An error raised by proc reaches the caller, on whichever thread it called from.
// The UI thread must not be waiting for the calling thread meanwhile.
void Synchronize(const std::function<void()>& proc);

// Hands proc to the UI thread without waiting; runs it at once when already there.
// When context is given and is destroyed before proc runs, proc is dropped.
void Queue(const std::function<void()>& proc, QObject* context = nullptr);
