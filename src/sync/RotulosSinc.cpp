/*
 * Builds the Portuguese names the technician's list shows for records set aside. Labels of an
 * order's children look their order up on the device. Answers and values also look up their item's
 * or field's name.
 */
#include "sync/RotulosSinc.h"

#include "db/Tdm.h"

namespace {

// The order as the device holds it.
QString OrdemLocal(const QString& OrdemUUID)
{
    const TMemTable t =
        dm->conexao.query(QStringLiteral("SELECT id, descricao FROM ordem_servico WHERE ordem_uuid = :uuid"),
                          {{QStringLiteral("uuid"), OrdemUUID}});
    // An order the device lacks reads as RotuloOrdem(0, empty), that is "OS ainda sem número".
    return t.isEmpty() ? RotuloOrdem(0, QString())
                       : RotuloOrdem(t.asInteger(0, QStringLiteral("id")), t.asString(0, QStringLiteral("descricao")));
}

// The name of a checklist item or custom field on the device; its number when the device lacks it.
QString NomeLocal(const QString& Selecao, int Id)
{
    const TMemTable t = dm->conexao.query(Selecao, {{QStringLiteral("id"), Id}});
    // Takes the first column of the first row, trimmed and in guillemets. A missing id reads as
    // its number, for example 7.
    return t.isEmpty() ? QString::number(Id) : QStringLiteral("«%1»").arg(t.value(0, 0).toString().trimmed());
}

} // namespace

QString RotuloOrdem(int Numero, const QString& Descricao)
{
    // A positive number wins: (42, anything) gives "OS 42". Zero or less falls back to the
    // description.
    if (Numero > 0)
        return QStringLiteral("OS %1").arg(Numero);
    return Descricao.trimmed().isEmpty() ? QStringLiteral("OS ainda sem número")
                                         : QStringLiteral("OS «%1»").arg(Descricao.trimmed());
}

QString RotuloItem(const QString& Descricao, const QString& OrdemUUID)
{
    return QStringLiteral("Item «%1» da %2").arg(Descricao.trimmed(), OrdemLocal(OrdemUUID));
}

QString RotuloAnexo(const QString& Descricao, int Item, const QString& OrdemUUID)
{
    // A blank description names the attachment by its Item number instead.
    const QString nome =
        Descricao.trimmed().isEmpty() ? QString::number(Item) : QStringLiteral("«%1»").arg(Descricao.trimmed());
    return QStringLiteral("Anexo %1 da %2").arg(nome, OrdemLocal(OrdemUUID));
}

QString RotuloResposta(int ItemId, const QString& OrdemUUID)
{
    return QStringLiteral("Resposta %1 da %2")
        .arg(NomeLocal(QStringLiteral("SELECT descricao FROM checklist_itens WHERE id = :id"), ItemId),
             OrdemLocal(OrdemUUID));
}

QString RotuloValorCampo(int CampoId, const QString& OrdemUUID)
{
    return QStringLiteral("Campo %1 da %2")
        .arg(NomeLocal(QStringLiteral("SELECT nome FROM campos_personalizados WHERE id = :id"), CampoId),
             OrdemLocal(OrdemUUID));
}

QString RotuloCliente(const QString& Razao)
{
    return QStringLiteral("Cliente «%1»").arg(Razao.trimmed());
}

QString RotuloProdutoServico(const QString& Descricao)
{
    return QStringLiteral("Produto/serviço «%1»").arg(Descricao.trimmed());
}
