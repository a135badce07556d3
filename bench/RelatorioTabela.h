// Google Benchmark results as rows of the table bench/run.sh prints.
#pragma once

#include <benchmark/benchmark.h>

// One row per benchmark: the time of one iteration, its counters in the note and the memory peak
// reached since the previous row.
class TRelatorioTabela : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& Contexto) override;
    void ReportRuns(const std::vector<Run>& Execucoes) override;
};
