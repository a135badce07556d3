#pragma once

class TSqliteConnection;

// Statements on the local file that take effect together or not at all. The thread that opens it
// keeps the connection until it ends, so no other thread's statement runs inside it.
class TTransacaoLocal {
public:
    explicit TTransacaoLocal(TSqliteConnection& Conexao);
    ~TTransacaoLocal(); // undoes everything unless confirmed
    TTransacaoLocal(const TTransacaoLocal&) = delete;
    TTransacaoLocal& operator=(const TTransacaoLocal&) = delete;

    void Confirmar();

private:
    TSqliteConnection& m_conexao;
    bool m_aberta = false;
};
