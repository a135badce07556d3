// The central database of a benchmark: the one bench/run.sh created from server/schema.sql and
// server/demo-data.sql and named in TARVIK_DB_*, with the demo company the device binds to.
#pragma once

#include "db/MySqlConnection.h"

#include <QString>
#include <memory>

constexpr int kEmpresaDemo = 1;
inline const QString kCnpjDemo = QStringLiteral("45723174000110");
// The demo technician (tecnico@tarvik.com.br).
inline const QString kTecnicoDemo = QStringLiteral("{4A1631D5-1A87-4C85-A5A9-E2D37BC27155}");

// A connection of the benchmark's own, apart from the application's, for arranging and checking rows.
std::unique_ptr<TMySqlConnection> ConexaoAdministrativa();

// What the server did between two readings of its global counters: rows its tables wrote (inserted,
// updated or deleted) and bytes it received from and sent to its clients. The benchmark server
// serves nobody else, so the difference is the measured phase's (plus the readings themselves).
struct TAtividadeServidor {
    qint64 LinhasGravadas = 0;
    qint64 BytesRecebidos = 0;
    qint64 BytesEnviados = 0;

    static TAtividadeServidor Ler(TMySqlConnection& Conexao);
    TAtividadeServidor operator-(const TAtividadeServidor& Antes) const;
    // "servidor: N linhas gravadas, recebeu X MB, enviou Y MB"
    QString Descricao() const;
};

// Megabytes (10^6 bytes) with one decimal.
QString Megabytes(qint64 Bytes);
