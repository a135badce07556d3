/*
 * Reads one line from standard input. Only when that input is a terminal does it print the prompt
 * on standard error and switch echo off around the read. SemEco then restores the saved settings
 * on scope exit, even if the read throws.
 */
#include "LerSenha.h"

#include <QTextStream>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// Turns the terminal's echo off for its lifetime.
class SemEco {
public:
    SemEco()
    {
        m_ativo = tcgetattr(STDIN_FILENO, &m_antes) == 0;
        if (!m_ativo)
            return;
        termios sem = m_antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &sem);
    }
    ~SemEco()
    {
        if (m_ativo)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_antes);
    }
    SemEco(const SemEco&) = delete;
    SemEco& operator=(const SemEco&) = delete;

private:
    termios m_antes{};
    bool m_ativo = false;
};

} // namespace

bool EntradaEhTerminal()
{
    return isatty(STDIN_FILENO) == 1;
}

QString LerSenha(const QString& Pergunta)
{
    // Static, so text already buffered from a pipe by one call is still there for the next call.
    static QTextStream entrada(stdin);
    if (!EntradaEhTerminal())
        return entrada.readLine();
    QTextStream terminal(stderr);
    terminal << Pergunta << Qt::flush;
    QString senha;
    {
        const SemEco semEco;
        senha = entrada.readLine();
    }
    // The Enter typed was not echoed either.
    terminal << Qt::endl;
    return senha;
}
