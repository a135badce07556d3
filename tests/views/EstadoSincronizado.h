#pragma once

// What the central database and a device's file hold of some technicians' orders, items and
// attachments, written so that the two sides compare line by line.
#include "db/DbConnection.h"

#include <QStringList>
#include <ostream>

struct EstadoSincronizado {
    QStringList ordens;
    QStringList itens;
    QStringList anexos;
};

inline bool operator==(const EstadoSincronizado& a, const EstadoSincronizado& b)
{
    return a.ordens == b.ordens && a.itens == b.itens && a.anexos == b.anexos;
}

inline void PrintTo(const EstadoSincronizado& e, std::ostream* os)
{
    *os << "\n  orders: " << e.ordens.join(QStringLiteral("\n          ")).toStdString()
        << "\n  items: " << e.itens.join(QStringLiteral("\n         ")).toStdString()
        << "\n  attachments: " << e.anexos.join(QStringLiteral("\n               ")).toStdString();
}

// A column's value as both sides compare it: numbers with four decimals, bytes by their digest, an
// empty file like a missing one, the rest as text.
QString ValorComparado(const QString& coluna, const QVariant& valor);

// The rows of the technicians' orders, of their items and of their attachments, as sorted lines:
// numbers with four decimals, bytes by their digest, an empty file like a missing one. Both sides
// have the same tables and column names.
EstadoSincronizado Estado(TDbConnection& Conexao, const QStringList& Tecnicos);

// Rows of the device still to be sent: orders without a server number or not in step, items,
// attachments and clients not in step.
int PendentesNoAparelho(TDbConnection& Local);
