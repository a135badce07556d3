#pragma once

#include "db/MySqlConnection.h"

#include <QString>

// The texts failures of the central connection are reported with. Failures a person can mend by a
// setting name that setting in Portuguese and keep the library's own message after "Detalhe: ";
// any other failure is the library's message as it is.

// A connection that could not be opened: certificate, address, user and password.
QString MensagemConexao(unsigned int Codigo, const QString& Mensagem, const MySqlSettings& Config);
// A statement the server refused on an open connection: a grant the user lacks.
QString MensagemComando(unsigned int Codigo, const QString& Mensagem, const MySqlSettings& Config);
