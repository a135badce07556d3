#include "db/ConversaoSenhas.h"

#include "db/SenhaProtegida.h"
#include "db/SqliteConnection.h"

#include <QStringList>

void ProtegerSenhasGuardadas(const QString& path)
{
    TSqliteConnection conn(path, TSqliteConnection::OpenMode::ReadWrite);
    const bool semColuna = conn.query(QStringLiteral("SELECT name FROM pragma_table_info('funcionario') "
                                                     "WHERE name = 'Senha_Hash' COLLATE NOCASE"))
                               .isEmpty();
    if (semColuna)
        conn.exec(QStringLiteral("ALTER TABLE funcionario ADD COLUMN Senha_Hash TEXT"));

    const TMemTable claras = conn.query(
        QStringLiteral("SELECT rowid AS linha, Qorda_Pass FROM funcionario WHERE COALESCE(Qorda_Pass, '') <> ''"));
    const qint64 lembretes = conn.scalar(QStringLiteral("SELECT COUNT(*) FROM config_local "
                                                        "WHERE COALESCE(LembSenha, '') <> 'S' "
                                                        "AND COALESCE(Senha_Arm, '') <> ''"))
                                 .toLongLong();
    if (claras.isEmpty() && lembretes == 0)
        return;

    QStringList senhas;
    for (int l = 0; l < claras.rowCount(); ++l)
        senhas << claras.asString(l, QStringLiteral("Qorda_Pass"));
    const QStringList digestos = SenhaProtegida::GerarVarias(senhas);

    // Freed bytes are zeroed, and the journal is emptied afterwards, so no copy of the old text stays.
    conn.exec(QStringLiteral("PRAGMA secure_delete = ON"));
    conn.exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (int l = 0; l < claras.rowCount(); ++l)
            conn.exec(
                QStringLiteral("UPDATE funcionario SET Senha_Hash = :digesto, Qorda_Pass = '' WHERE rowid = :linha"),
                {{QStringLiteral("digesto"), digestos.at(l)},
                 {QStringLiteral("linha"), claras.value(l, QStringLiteral("linha"))}});
        conn.exec(QStringLiteral("UPDATE config_local SET Senha_Arm = '' WHERE COALESCE(LembSenha, '') <> 'S'"));
        conn.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        conn.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    conn.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}
