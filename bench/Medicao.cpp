/*
 * Reads this process's memory figures from /proc/self/status, resets the peak through
 * /proc/self/clear_refs, and writes RESULT and META rows as tab-separated lines on standard
 * output, each flushed at once. TMedicao reads the resting resident size and starts its clock when
 * it is built, so Encerrar and EncerrarAcimaDoRepouso report the time and peak since then.
 */
#include "Medicao.h"

#include <QFile>
#include <QRegularExpression>

#include <cstdio>

namespace {

// One "Name: N kB" line of /proc/self/status; 0 where it cannot be read.
qint64 CampoDoStatusKB(const QString& Campo)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // MultilineOption anchors ^ at each line, so only the line starting with the field name
    // matches; "VmRSS:   51234 kB" yields 51234, and a missing line leaves captured(1) empty,
    // which toLongLong turns into 0.
    const QRegularExpression linha(QStringLiteral("^%1:\\s*(\\d+) kB").arg(Campo), QRegularExpression::MultilineOption);
    return linha.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong();
}

} // namespace

qint64 PicoMemoriaKB()
{
    return CampoDoStatusKB(QStringLiteral("VmHWM"));
}

qint64 MemoriaResidenteKB()
{
    return CampoDoStatusKB(QStringLiteral("VmRSS"));
}

void ReiniciarPicoMemoria()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

namespace {

// Tabs and line breaks would break the row apart.
QByteArray Campo(const QString& texto)
{
    QString limpo = texto;
    // Only tabs and line feeds are replaced, so a carriage return still passes through.
    limpo.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return limpo.toUtf8();
}

} // namespace

void ImprimirResultado(const TResultado& r)
{
    std::printf("RESULT\t%s\t%s\t%lld\t%lld\t%.6f\t%lld\t%s\t%s\n", Campo(r.Id).constData(), Campo(r.Nome).constData(),
                static_cast<long long>(r.Linhas), static_cast<long long>(r.Bytes), r.Segundos,
                static_cast<long long>(r.PicoKB), Campo(r.Referencia).constData(), Campo(r.Nota).constData());
    // Flushing each row keeps the rows in step with the progress lines on standard error when both
    // are piped.
    std::fflush(stdout);
}

void ImprimirMeta(int Posicao, const QString& Medida, const QString& Medido, const QString& Meta, bool Cumprida)
{
    std::printf("META\t%d\t%s\t%s\t%s\t%d\n", Posicao, Campo(Medida).constData(), Campo(Medido).constData(),
                Campo(Meta).constData(), Cumprida ? 1 : 0);
    std::fflush(stdout);
}

TMedicao::TMedicao()
{
    // The peak is reset before the resting size is read, and the clock starts last, so neither
    // reading counts in the phase's time.
    ReiniciarPicoMemoria();
    FRepousoKB = MemoriaResidenteKB();
    FRelogio.start();
}

TResultado TMedicao::Encerrar(const QString& Id, const QString& Nome) const
{
    TResultado r;
    r.Segundos = double(FRelogio.nsecsElapsed()) / 1e9;
    r.PicoKB = PicoMemoriaKB();
    r.Id = Id;
    r.Nome = Nome;
    return r;
}

TResultado TMedicao::EncerrarAcimaDoRepouso(const QString& Id, const QString& Nome) const
{
    TResultado r = Encerrar(Id, Nome);
    // A peak of 300000 KiB over a resting 200000 KiB gives 100000; the note shows 200000 / 1024 as
    // 195 MiB, rounded down by integer division.
    r.PicoKB -= FRepousoKB;
    r.Nota = QStringLiteral("pico acima do repouso (%1 MiB em repouso)").arg(FRepousoKB / 1024);
    return r;
}

void Progresso(const QString& Texto)
{
    std::fprintf(stderr, "  %s\n", Texto.toUtf8().constData());
    std::fflush(stderr);
}
