#pragma once

// Synchronisation runs of the fleet's devices, each in a program of its own that talks to the
// central database through a relay of its own, so that a run can lose its server at a chosen
// statement, be killed at a chosen step, or run at the same time as others.
#include "Frota.h"

#include <QList>
#include <functional>

struct TExecucao {
    TAparelho* aparelho = nullptr;
    QString tecnico;
    enum class TFalta { Nenhuma, CorteAntes, CorteResposta, Morte } falta = TFalta::Nenhuma;
    int onde = 0; // the statement of the cut, or the notification where the program is killed
};

struct TResultadoExecucao {
    bool completou = false;      // ended by itself with nothing reported wrong
    bool faltaAconteceu = false; // the run reached the statement or step of its fault
    QStringList falhas;
};

// Starts the runs together, calls Durante on another thread while they go, and waits for every
// one to end.
QList<TResultadoExecucao> Executar(TFrota& Frota, const QList<TExecucao>& Execucoes,
                                   const std::function<void()>& Durante = {});
