#pragma once

#include <QString>

// The reason, in Portuguese, why a database refused a record; empty when the failure is not a
// refusal of the record (a lost connection, a missing grant, a full disk...).

// A MariaDB/MySQL error code with the server's message.
QString MotivoRecusaServidor(unsigned int Codigo, const QString& Mensagem);
// An SQLite extended result code with the library's message.
QString MotivoRecusaDispositivo(int CodigoEstendido, const QString& Mensagem);
