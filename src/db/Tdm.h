#pragma once

#include "db/MySqlConnection.h"
#include "db/SqliteConnection.h"

#include <QString>
#include <functional>

// The data module: the two connections every model uses, for the program's lifetime.
class Tdm {
public:
    // Creating the data module runs DataModuleCreate.
    Tdm();
    ~Tdm() = default;

    TSqliteConnection conexao;       // the local file
    TMySqlConnection conexao_Remota; // the central database; opens itself on its first statement

    // Creates the folders, prepares the local database, configures both connections and opens the
    // local one. An error stops the remaining steps and goes to the global error report.
    void DataModuleCreate();
    // DataModuleCreate went to the end: both connections are configured.
    bool Configurado() const { return m_configurado; }

    // Where DataModuleCreate reports an error; the application installs its own report.
    using ErrorReport = std::function<void(const QString& message)>;
    static void SetErrorReport(ErrorReport report);

private:
    bool m_configurado = false;
};

extern Tdm* dm;
