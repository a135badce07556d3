/*
 * Opens the benchmark's own connection to the central server and reads the server's global status
 * counters into a TAtividadeServidor; a benchmark reads once before and once after its measured
 * phase, subtracts the two, and puts Descricao() of the difference in its result note, with
 * Megabytes() formatting the byte counts.
 */
#include "BancoCentral.h"

#include "db/RemoteConfig.h"

std::unique_ptr<TMySqlConnection> ConexaoAdministrativa()
{
    auto conexao = std::make_unique<TMySqlConnection>();
    conexao->setSettings(RemoteDatabaseSettings());
    conexao->open();
    return conexao;
}

// A counter the query does not return stays at zero, and a value that is not a number reads as
// zero through toLongLong.
TAtividadeServidor TAtividadeServidor::Ler(TMySqlConnection& Conexao)
{
    const TMemTable t = Conexao.query(
        QStringLiteral("SELECT VARIABLE_NAME AS nome, VARIABLE_VALUE AS valor FROM information_schema.GLOBAL_STATUS "
                       "WHERE VARIABLE_NAME IN ('HANDLER_WRITE', 'HANDLER_UPDATE', 'HANDLER_DELETE', "
                       "'BYTES_RECEIVED', 'BYTES_SENT')"));
    TAtividadeServidor a;
    for (int r = 0; r < t.rowCount(); ++r) {
        // Names are upper-cased before the comparisons, so a server that reports them in another
        // case still matches.
        const QString nome = t.asString(r, QStringLiteral("nome")).toUpper();
        const qint64 valor = t.asString(r, QStringLiteral("valor")).toLongLong();
        // HANDLER_WRITE, HANDLER_UPDATE and HANDLER_DELETE are all added into LinhasGravadas, so
        // it counts rows inserted, updated and deleted together.
        if (nome.startsWith(QLatin1String("HANDLER_")))
            a.LinhasGravadas += valor;
        else if (nome == QLatin1String("BYTES_RECEIVED"))
            a.BytesRecebidos = valor;
        else if (nome == QLatin1String("BYTES_SENT"))
            a.BytesEnviados = valor;
    }
    return a;
}

TAtividadeServidor TAtividadeServidor::operator-(const TAtividadeServidor& Antes) const
{
    // Field by field, in declaration order: rows, bytes received, bytes sent.
    return {LinhasGravadas - Antes.LinhasGravadas, BytesRecebidos - Antes.BytesRecebidos,
            BytesEnviados - Antes.BytesEnviados};
}

QString TAtividadeServidor::Descricao() const
{
    return QStringLiteral("servidor: %1 linhas gravadas, recebeu %2 MB, enviou %3 MB")
        .arg(LinhasGravadas)
        .arg(Megabytes(BytesRecebidos), Megabytes(BytesEnviados));
}

QString Megabytes(qint64 Bytes)
{
    // Divides by 10^6, not 2^20: 1,500,000 bytes gives "1.5".
    return QString::number(double(Bytes) / 1e6, 'f', 1);
}
