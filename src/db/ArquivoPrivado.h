#pragma once

#include <QString>

// Files that hold the company's data or the central server's password are readable by their owner
// only: another account on the same machine must not copy them.
namespace ArquivoPrivado {
// Creates the file empty with owner-only permissions, or tightens an existing one; false when it
// cannot be made.
bool Criar(const QString& caminho);
// Takes group and others' permissions away from an existing file; nothing when it is missing.
void Restringir(const QString& caminho);
// The local database with its journals: the WAL, its shared memory and a rollback journal.
void RestringirBanco(const QString& caminho);
} // namespace ArquivoPrivado
