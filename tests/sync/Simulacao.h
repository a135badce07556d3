#pragma once

// One simulated day of the fleet from a seed: the first orders from the back office, a first run
// on every device, then random operations of the technicians and the back office mixed with runs
// under random faults, every device running at the end until nothing is pending, and the checks.
#include "Cenario.h"

#include <QStringList>

struct TConfiguracao {
    TOperacoes operacoes;
    TFalhas falhas;
    int passos = 40;
};

struct TResultadoSemente {
    int semente = 0;
    QStringList registro;  // what happened, step by step
    QStringList violacoes; // the broken rules, "rule: what"
    TCobertura cobertura;
    double segundos = 0;
};

TResultadoSemente Simular(int Semente, const TConfiguracao& Configuracao);
