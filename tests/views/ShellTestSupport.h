// Pieces the start, login and home screen tests share: environment overrides, local servers standing in
// for the probe's web site and for a silent central database, the data module, and running until the
// application is told to quit.
#pragma once

#include "support/ScopedEnv.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QTcpServer>
#include <functional>

class TTvkMessageDialog;

// The login screen colours the loading overlay for the rest of a run; this puts the colour back when the
// test ends.
class KeepOverlayColour {
public:
    KeepOverlayColour();
    ~KeepOverlayColour();

private:
    QRgb m_colour;
};

// A web server on the loopback that answers every request with an empty 204.
class LocalWebServer : public QTcpServer {
public:
    LocalWebServer();
    QByteArray Url() const;
};

// A server on the loopback that accepts connections and never says a word.
class SilentServer : public QTcpServer {
public:
    SilentServer();
};

// A loopback URL where nothing listens.
QByteArray ClosedUrl();

// Waits for the message dialog on top; none after a generous limit.
TTvkMessageDialog* WaitForDialog();

// Runs the application's event loop with Action queued, until the application is told to quit.
// True when it was; false when it was still running after a generous limit.
bool RunsUntilQuit(const std::function<void()>& Action);

// Creates the data module in the current data folder, as the start-up task does.
void CreateDataModule();
// Waits for background tasks of the pool and frees the data module.
void FreeDataModule();

class TFrmMain;
// The home screen as the login leaves it: filled with the login context, main form, on screen.
// Null when it never came on screen.
TFrmMain* OpenHome();
