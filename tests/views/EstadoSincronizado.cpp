/*
 * Turns the synchronized rows of given technicians' orders, items and attachments into sorted text
 * lines, one list per table, so two databases can be compared without regard to row order or
 * storage type. Numbers are fixed to four decimals and blobs are reduced to an MD5 hex digest.
 * PendentesNoAparelho counts the device rows still waiting to be sent.
 */
#include "EstadoSincronizado.h"

#include <QCryptographicHash>

namespace {

const QStringList kColunasOrdem = {"ordem_uuid",   "id",           "status",         "descricao",
                                   "cliente_uuid", "tecnico_uuid", "assinatura_Tec", "assinatura_Cli"};
const QStringList kColunasItem = {"item_uuid", "ordem_uuid", "item",          "prodserver_uuid",
                                  "descricao", "quantidade", "valor_unitario"};
const QStringList kColunasAnexo = {"item_uuid", "ordem_uuid", "tipo", "descricao", "arquivo_anexo"};

// Each row becomes its chosen columns joined by '|'. The lines are sorted, so the query needs no
// ORDER BY.
QStringList Linhas(TDbConnection& conexao, const QString& sql, const SqlParams& params, const QStringList& colunas)
{
    const TMemTable tabela = conexao.query(sql, params);
    QStringList linhas;
    for (int i = 0; i < tabela.rowCount(); ++i) {
        QStringList campos;
        for (const QString& c : colunas)
            campos << ValorComparado(c, tabela.value(i, c));
        linhas << campos.join(QLatin1Char('|'));
    }
    linhas.sort();
    return linhas;
}

} // namespace

QString ValorComparado(const QString& coluna, const QVariant& valor)
{
    // Fixed decimals make 2 and 2.0 from different engines both read 2.0000.
    if (coluna == QLatin1String("quantidade") || coluna == QLatin1String("valor_unitario"))
        return QString::number(valor.toDouble(), 'f', 4);
    if (valor.userType() == QMetaType::QByteArray) {
        const QByteArray bytes = valor.toByteArray();
        // An empty blob gives an empty string, the same as a value whose text is empty, so neither
        // gets hashed.
        return bytes.isEmpty() ? QString()
                               : QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
    return valor.toString();
}

EstadoSincronizado Estado(TDbConnection& Conexao, const QStringList& Tecnicos)
{
    SqlParams params;
    QStringList nomes;
    // One named parameter per technician: two technicians give IN (:t0, :t1), bound to t0 and t1.
    for (int i = 0; i < Tecnicos.size(); ++i) {
        nomes << QStringLiteral(":t%1").arg(i);
        params.set(QStringLiteral("t%1").arg(i), Tecnicos.at(i));
    }
    // Items and attachments have no technician of their own, so they are filtered through their
    // order by this join.
    const QString daOrdem =
        QStringLiteral(" JOIN ordem_servico o ON o.ordem_uuid = x.ordem_uuid WHERE o.tecnico_uuid IN (") +
        nomes.join(QStringLiteral(", ")) + QStringLiteral(")");
    return {Linhas(Conexao,
                   QStringLiteral("SELECT * FROM ordem_servico WHERE tecnico_uuid IN (") +
                       nomes.join(QStringLiteral(", ")) + QStringLiteral(")"),
                   params, kColunasOrdem),
            Linhas(Conexao, QStringLiteral("SELECT x.* FROM ordem_servico_itens x") + daOrdem, params, kColunasItem),
            Linhas(Conexao, QStringLiteral("SELECT x.* FROM ordem_servico_anexos x") + daOrdem, params, kColunasAnexo)};
}

int PendentesNoAparelho(TDbConnection& Local)
{
    // An order counts as pending when its id is 0 or null, even if it is flagged as synced; the
    // other tables count only by the flag.
    return Local
        .scalar(QStringLiteral(
            "SELECT (SELECT COUNT(*) FROM ordem_servico WHERE id = 0 OR id IS NULL OR Indic_Sync <> 1) + "
            "(SELECT COUNT(*) FROM ordem_servico_itens WHERE Indic_Sync <> 1) + "
            "(SELECT COUNT(*) FROM ordem_servico_anexos WHERE Indic_Sync <> 1) + "
            "(SELECT COUNT(*) FROM clientes WHERE Indic_Sync <> 1)"))
        .toInt();
}
