#pragma once

#include <QString>
#include <QStringList>

class TSqliteConnection;
class TMySqlConnection;

// Local schema, its rebuild, and the set-up of the two shared connections.
class TConfigDB {
public:
    // A local file that is not an SQLite database, or fails its check, is moved aside next to the
    // original, its journal with it, under a name with the date, so that support can recover what
    // it held; returns that name, or an empty text when the file is sound or missing. Raises when
    // the file cannot be moved.
    static QString SepararBancoDanificado();
    // Makes sure the local database exists with the current schema.
    static void AtualizarBancoLocal();
    // Deletes the local database file (with its WAL files) and creates it anew, empty.
    static bool DeletarRecriarBanco();
    // Configures and opens the local connection; raises on failure.
    static bool SetConfigDBLocal(TSqliteConnection& Conexao);
    // Configures the central connection and leaves it closed.
    static bool SetConfigDBRemoto(TMySqlConnection& Conexao);
};

void MontarScriptBanco(QStringList& list);
// The CREATE TABLE IF NOT EXISTS statement of one table of the schema.
QString ScriptCriarTabela(const QString& Tabela);
// One CREATE INDEX IF NOT EXISTS statement per index of the schema.
QStringList ScriptIndices();
bool CriarBancoSQLite(const QString& path);
bool TabelaExiste(const QString& path, const QString& table);
bool ExecutarSQL(const QString& path, const QString& sql, bool readWrite);
void ExecutarScriptBanco(const QString& path);

// One HTTP(S) GET to the probe URL: true when any HTTP answer arrives, false on a transport failure.
bool VerificarConexaoInternet();
