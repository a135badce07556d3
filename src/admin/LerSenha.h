#pragma once

#include <QString>

// Reads a password from the terminal without echoing it, or, when standard input is not a
// terminal (a pipe from a script), its next line. A password never comes from the command line,
// where other users of the machine could read it.
QString LerSenha(const QString& Pergunta);
// Whether standard input is a terminal (a person typing) rather than a pipe.
bool EntradaEhTerminal();
