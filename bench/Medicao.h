// Time and peak memory of one measured phase, and the result lines bench/run.sh gathers into its table.
#pragma once

#include <QElapsedTimer>
#include <QString>

// Highest resident memory of this process since the last reset, in KiB (VmHWM).
qint64 PicoMemoriaKB();
// Resident memory of this process now, in KiB (VmRSS).
qint64 MemoriaResidenteKB();
// Forgets the peak so far: the next reading covers only what comes after. Writing 5 to clear_refs
// resets the high-water mark (Linux 4.0 and later); where that is refused, the peak covers the
// whole process.
void ReiniciarPicoMemoria();

// One row of the table, written to standard output as
// RESULT <tab> id <tab> benchmark <tab> rows <tab> bytes <tab> seconds <tab> peak KiB <tab> reference id <tab> note
// The table compares the row's time with the reference row's (another id), when one is given.
struct TResultado {
    QString Id;
    QString Nome;
    qint64 Linhas = 0;
    qint64 Bytes = 0;
    double Segundos = 0;
    qint64 PicoKB = 0;
    QString Referencia;
    QString Nota;
};
void ImprimirResultado(const TResultado& Resultado);

// One target the benchmarks judge themselves, written to standard output as
// META <tab> position in the table of targets <tab> measure <tab> measured <tab> target <tab> 1 when met, else 0
void ImprimirMeta(int Posicao, const QString& Medida, const QString& Medido, const QString& Meta, bool Cumprida);

// Forgets the memory peak reached so far and starts timing on creation, so the time and peak read
// at the end belong to this phase alone.
class TMedicao {
public:
    TMedicao();
    // The phase's time and peak, as a row with the given id and name.
    TResultado Encerrar(const QString& Id, const QString& Nome) const;
    // The same row, its peak counted above the resident memory at the phase's start (its note says so).
    TResultado EncerrarAcimaDoRepouso(const QString& Id, const QString& Nome) const;

private:
    qint64 FRepousoKB = 0;
    QElapsedTimer FRelogio;
};

// A progress line on standard error, where it does not mix with the result rows.
void Progresso(const QString& Texto);
