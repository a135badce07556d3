/*
 * Turns each Google Benchmark run into a RESULT row and resets the memory peak after each batch,
 * so the peak a row shows starts where the previous batch ended.
 */
#include "RelatorioTabela.h"

#include "Medicao.h"

#include <QString>

bool TRelatorioTabela::ReportContext(const Context&)
{
    // The first benchmark's peak leaves out the data generated before it.
    ReiniciarPicoMemoria();
    return true;
}

void TRelatorioTabela::ReportRuns(const std::vector<Run>& Execucoes)
{
    for (const Run& execucao : Execucoes) {
        const QString nome = QString::fromStdString(execucao.benchmark_name());
        TResultado r;
        r.Id = nome;
        r.Nome = QStringLiteral("lista: ") + nome;
        // Every row in one batch reads the same peak; a run with an error keeps a time of 0.
        r.PicoKB = PicoMemoriaKB();
        if (execucao.error_occurred) {
            r.Nota = QStringLiteral("ERRO: ") + QString::fromStdString(execucao.error_message);
        } else {
            // The adjusted real time is in the run's time unit; dividing by that unit's multiplier
            // gives seconds, e.g. 250 µs gives 0.00025 s.
            r.Segundos = execucao.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(execucao.time_unit);
            r.Nota = QStringLiteral("por iteração, %1 iterações").arg(execucao.iterations);
            for (const auto& [contador, valor] : execucao.counters)
                r.Nota += QStringLiteral("; %1 %2").arg(QString::fromStdString(contador)).arg(valor.value);
        }
        ImprimirResultado(r);
    }
    ReiniciarPicoMemoria();
}
