/*
 * Converts a file's clear passwords to digests on its own connection. It adds Senha_Hash when
 * missing, reads every non-empty Qorda_Pass and hashes them in one call. Then, in one immediate
 * transaction, it writes the digests, blanks the clear text and drops the remembered-password
 * column. A final checkpoint truncates the WAL.
 */
#include "db/ConversaoSenhas.h"

#include "db/SenhaProtegida.h"
#include "db/SqliteConnection.h"

#include <QStringList>

namespace {

bool TemColuna(TSqliteConnection& conn, const QString& tabela, const QString& coluna)
{
    return !conn.query(
                    QStringLiteral("SELECT name FROM pragma_table_info(:tabela) WHERE name = :coluna COLLATE NOCASE"),
                    {{QStringLiteral("tabela"), tabela}, {QStringLiteral("coluna"), coluna}})
                .isEmpty();
}

} // namespace

void ProtegerSenhasGuardadas(const QString& path)
{
    TSqliteConnection conn(path, TSqliteConnection::OpenMode::ReadWrite);
    if (!TemColuna(conn, QStringLiteral("funcionario"), QStringLiteral("Senha_Hash")))
        conn.exec(QStringLiteral("ALTER TABLE funcionario ADD COLUMN Senha_Hash TEXT"));

    const TMemTable claras = conn.query(
        QStringLiteral("SELECT rowid AS linha, Qorda_Pass FROM funcionario WHERE COALESCE(Qorda_Pass, '') <> ''"));
    const bool senhaLembrada = TemColuna(conn, QStringLiteral("config_local"), QStringLiteral("Senha_Arm"));
    // With nothing to convert and no remembered password, the file keeps only the column addition
    // above.
    if (claras.isEmpty() && !senhaLembrada)
        return;

    QStringList senhas;
    for (int l = 0; l < claras.rowCount(); ++l)
        senhas << claras.asString(l, QStringLiteral("Qorda_Pass"));
    // Once per file: the passwords of a device that could log in offline before stay usable.
    const QStringList digestos = SenhaProtegida::GerarVarias(senhas);

    // Freed bytes are zeroed, and the journal is emptied afterwards, so no copy of the old text stays.
    conn.exec(QStringLiteral("PRAGMA secure_delete = ON"));
    conn.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // Pairs row l of claras with digestos.at(l), and addresses each row by the rowid captured
        // in the first query.
        for (int l = 0; l < claras.rowCount(); ++l)
            conn.exec(
                QStringLiteral("UPDATE funcionario SET Senha_Hash = :digesto, Qorda_Pass = '' WHERE rowid = :linha"),
                {{QStringLiteral("digesto"), digestos.at(l)},
                 {QStringLiteral("linha"), claras.value(l, QStringLiteral("linha"))}});
        if (senhaLembrada) {
            conn.exec(QStringLiteral("UPDATE config_local SET Senha_Arm = ''"));
            conn.exec(QStringLiteral("ALTER TABLE config_local DROP COLUMN Senha_Arm"));
        }
        conn.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // Any failure undoes every row and the column drop, then rethrows to the caller.
        conn.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    conn.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}
