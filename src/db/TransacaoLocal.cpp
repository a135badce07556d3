/*
 * Holds the connection's mutex from construction to destruction around an SQLite BEGIN IMMEDIATE,
 * which the destructor rolls back unless Confirmar committed first.
 */
#include "db/TransacaoLocal.h"

#include "db/SqliteConnection.h"

#include <QString>
#include <QtDebug>

#include <exception>

TTransacaoLocal::TTransacaoLocal(TSqliteConnection& Conexao) : m_conexao(Conexao)
{
    m_conexao.mutex().lock();
    try {
        m_conexao.exec(QStringLiteral("BEGIN IMMEDIATE"));
        m_aberta = true;
    } catch (...) {
        // A constructor that throws runs no destructor, so the lock must be released here.
        m_conexao.mutex().unlock();
        throw;
    }
}

TTransacaoLocal::~TTransacaoLocal()
{
    if (m_aberta) {
        try {
            m_conexao.exec(QStringLiteral("ROLLBACK"));
        } catch (const std::exception& e) {
            qWarning("Falha ao desfazer a transação local: %s", e.what());
        }
    }
    m_conexao.mutex().unlock();
}

void TTransacaoLocal::Confirmar()
{
    m_conexao.exec(QStringLiteral("COMMIT"));
    m_aberta = false;
}
