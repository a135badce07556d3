#pragma once

#include <QByteArray>
#include <QDateTime>

// Fixes "now" for the program and for SQLite's CURRENT_TIMESTAMP, and sets the device's time zone,
// while the object lives. Connections opened before it keep SQLite's real clock: create it before
// the data module.
class RelogioFixo {
public:
    RelogioFixo(const QByteArray& Tz, const QDateTime& AgoraUtc);
    ~RelogioFixo();
    // Time passes: both clocks move on by that many seconds.
    void Avancar(qint64 Segundos);
    RelogioFixo(const RelogioFixo&) = delete;
    RelogioFixo& operator=(const RelogioFixo&) = delete;

private:
    QByteArray m_tzAnterior;
    bool m_tinhaTz = false;
};
