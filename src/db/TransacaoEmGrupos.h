#pragma once

#include "db/TransacaoLocal.h"

#include <optional>

// A long series of writes on the local file, committed a group at a time: a download of thousands
// of rows writes faster than one commit per row, and a failure undoes only the group in progress,
// which the next run fetches again (the mark moves only when the step ends well).
class TTransacaoEmGrupos {
public:
    explicit TTransacaoEmGrupos(TSqliteConnection& Conexao, int Tamanho = 500);

    // Before each write: commits the group when it is full and opens the next one.
    void Proxima();
    // Commits the last group.
    void Confirmar();

private:
    TSqliteConnection& m_conexao;
    const int m_tamanho;
    int m_noGrupo = 0;
    std::optional<TTransacaoLocal> m_grupo;
};
