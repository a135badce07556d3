/*
 * Splits a long series of local writes into transactions of m_tamanho writes each.
 */
#include "db/TransacaoEmGrupos.h"

TTransacaoEmGrupos::TTransacaoEmGrupos(TSqliteConnection& Conexao, int Tamanho)
    : m_conexao(Conexao), m_tamanho(Tamanho)
{
}

void TTransacaoEmGrupos::Proxima()
{
    // With size 500, the 501st call commits the first 500 and opens a new group.
    if (m_grupo && m_noGrupo >= m_tamanho)
        Confirmar();
    if (!m_grupo)
        m_grupo.emplace(m_conexao);
    ++m_noGrupo;
}

void TTransacaoEmGrupos::Confirmar()
{
    if (m_grupo) {
        m_grupo->Confirmar();
        m_grupo.reset();
    }
    m_noGrupo = 0;
}
