/*
 * Maps database refusals of a record to short Portuguese reasons. Server codes use the first
 * quoted name in the message as the detail, and SQLite extended codes use the text after the first
 * colon. Codes that are not refusals give an empty string, so callers can tell the two cases
 * apart.
 */
#include "db/MotivoRecusa.h"

#include <QRegularExpression>
#include <mysqld_error.h>
#include <sqlite3.h>

namespace {

// The first quoted name in a server message ("Column 'tipo' cannot be null").
QString NomeEntreAspas(const QString& mensagem)
{
    // Captures the text between the first pair of single quotes: "Column 'tipo' cannot be null"
    // gives tipo, and a message with no quotes gives empty.
    static const QRegularExpression aspas(QStringLiteral("'([^']*)'"));
    const QRegularExpressionMatch m = aspas.match(mensagem);
    return m.hasMatch() ? m.captured(1) : QString();
}

// What follows "…constraint failed: " in an SQLite message (the rule, or the table.column), or a
// trigger's own message whole.
QString DepoisDosDoisPontos(const QString& mensagem)
{
    const qsizetype i = mensagem.indexOf(QLatin1Char(':'));
    // Only the first colon splits, so "CHECK constraint failed: a:b" yields "a:b".
    return (i < 0 ? mensagem : mensagem.mid(i + 1)).trimmed();
}

QString ComDetalhe(const QString& texto, const QString& detalhe)
{
    // An empty detail adds no parentheses: ("campo obrigatório vazio", "tipo") gives "campo
    // obrigatório vazio (tipo)".
    return detalhe.isEmpty() ? texto : texto + QStringLiteral(" (") + detalhe + QStringLiteral(")");
}

} // namespace

QString MotivoRecusaServidor(unsigned int Codigo, const QString& Mensagem)
{
    const QString nome = NomeEntreAspas(Mensagem);
    switch (Codigo) {
    case ER_DUP_ENTRY:
        return ComDetalhe(QStringLiteral("registro duplicado no servidor"), nome);
    case ER_BAD_NULL_ERROR:
    case ER_NO_DEFAULT_FOR_FIELD:
        return ComDetalhe(QStringLiteral("campo obrigatório vazio para o servidor"), nome);
    case ER_DATA_TOO_LONG:
        return ComDetalhe(QStringLiteral("texto longo demais para o servidor"), nome);
    case ER_WARN_DATA_OUT_OF_RANGE:
        return ComDetalhe(QStringLiteral("valor fora do limite aceito pelo servidor"), nome);
    case ER_TRUNCATED_WRONG_VALUE:
    case ER_TRUNCATED_WRONG_VALUE_FOR_FIELD:
    case WARN_DATA_TRUNCATED:
        return ComDetalhe(QStringLiteral("valor inválido para o servidor"), nome);
    case ER_CONSTRAINT_FAILED:
        return ComDetalhe(QStringLiteral("valor não aceito por uma regra do servidor"), nome);
    case ER_NO_REFERENCED_ROW:
    case ER_NO_REFERENCED_ROW_2:
        // Foreign-key failures carry no detail, even when the message quotes names.
        return QStringLiteral("referência inexistente no servidor");
    case ER_SIGNAL_EXCEPTION:
        // A rule of the back office, which words its own message.
        return QStringLiteral("recusado pelo servidor: ") + Mensagem;
    default:
        return {};
    }
}

QString MotivoRecusaDispositivo(int CodigoEstendido, const QString& Mensagem)
{
    const QString detalhe = DepoisDosDoisPontos(Mensagem);
    switch (CodigoEstendido) {
    case SQLITE_CONSTRAINT_CHECK: {
        // "tipo IN ('produto', 'servico')": the column is the rule's first word.
        const QString coluna = detalhe.section(QLatin1Char(' '), 0, 0);
        return ComDetalhe(QStringLiteral("valor de %1 não aceito pelo dispositivo").arg(coluna), detalhe);
    }
    case SQLITE_CONSTRAINT_NOTNULL:
        return ComDetalhe(QStringLiteral("campo obrigatório vazio"), detalhe);
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return ComDetalhe(QStringLiteral("registro duplicado no dispositivo"), detalhe);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        // As on the server, a foreign-key failure gives no detail.
        return QStringLiteral("referência inexistente no dispositivo");
    case SQLITE_TOOBIG:
        return QStringLiteral("dado grande demais para o dispositivo");
    case SQLITE_MISMATCH:
        return QStringLiteral("valor de tipo inválido para o dispositivo");
    default:
        // The low byte of an extended code is its primary code, so any other constraint kind still
        // counts as a refusal. Every other code is not one.
        return (CodigoEstendido & 0xff) == SQLITE_CONSTRAINT ? ComDetalhe(QStringLiteral("recusado pelo dispositivo"), detalhe)
                                                              : QString();
    }
}
