#include "models/OrdemServicoIAnexosModel.h"

#include "db/Tdm.h"
#include "models/IsolamentoSinc.h"
#include "models/OrdemNoDispositivo.h"
#include "models/PendenciasSincModel.h"
#include "models/RotulosSinc.h"

namespace {

// The bytes are bound once: VALUES() reuses them in the update branch instead of sending the
// file a second time. The server's clock stamps the change, whenever the device sends it.
const QString kGravarNoServidor = QStringLiteral(
    "INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, arquivo_anexo, created_on, "
    "updated_on) VALUES (:item, :item_uuid, :ordem_uuid, :tipo, :descricao, :arquivo_anexo, :created_on, "
    "CURRENT_TIMESTAMP) ON DUPLICATE KEY UPDATE tipo = VALUES(tipo), descricao = VALUES(descricao), "
    "arquivo_anexo = VALUES(arquivo_anexo), updated_on = CURRENT_TIMESTAMP");

// The device takes the server's stamp of what it sent, so the download that meets the file again
// knows it in step and leaves its bytes on the server.
const QString kMarcarEnviado = QStringLiteral(
    "UPDATE ordem_servico_anexos SET Indic_Sync = 1, updated_on = :updated_on WHERE item_uuid = :item_uuid");

// A change of the device's own that the server refused is not overwritten: it waits to be sent.
const QString kGravarRecebido = QStringLiteral(
    "INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, arquivo_anexo, created_on, "
    "updated_on, Indic_Sync) VALUES (:item, :item_uuid, :ordem_uuid, :tipo, :descricao, :arquivo_anexo, "
    ":created_on, :updated_on, 1) ON CONFLICT(item_uuid) DO UPDATE SET item = :item, tipo = :tipo, "
    "descricao = :descricao, arquivo_anexo = :arquivo_anexo, updated_on = :updated_on, Indic_Sync = 1 "
    "WHERE IFNULL(ordem_servico_anexos.Indic_Sync, 1) <> 0");

// Room in the server's packet for the statement and the attachment's other columns.
constexpr qint64 kFolgaDoPacote = 64 * 1024;

// The largest statement the server takes (its max_allowed_packet). Raises on failure.
qint64 LimiteDoServidor()
{
    return dm->conexao_Remota.scalar(QStringLiteral("SELECT @@max_allowed_packet")).toLongLong();
}

QString Falha(const QString& prefixo, const std::exception& e)
{
    return prefixo + QString::fromUtf8(e.what());
}

// The device holds this very version of the file: in step, with the server's stamp, kind,
// description and size. The stamp alone is not enough: two versions saved on the server within one
// second carry the same one.
bool EmDiaNoDispositivo(const TMemTable& Alterados, int Linha)
{
    return dm->conexao
               .scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE item_uuid = :item_uuid "
                                      "AND Indic_Sync = 1 AND updated_on = :updated_on AND tipo IS :tipo "
                                      "AND descricao IS :descricao AND length(arquivo_anexo) IS :tamanho"),
                       {{QStringLiteral("item_uuid"), Alterados.value(Linha, QStringLiteral("item_uuid"))},
                        {QStringLiteral("updated_on"), Alterados.value(Linha, QStringLiteral("updated_on"))},
                        {QStringLiteral("tipo"), Alterados.value(Linha, QStringLiteral("tipo"))},
                        {QStringLiteral("descricao"), Alterados.value(Linha, QStringLiteral("descricao"))},
                        {QStringLiteral("tamanho"), Alterados.value(Linha, QStringLiteral("tamanho"))}})
               .toInt() > 0;
}

} // namespace

int TOrdemServicoIAnexosModel::NewItem(const QString& OrdemUUID)
{
    try {
        return dm->conexao
            .scalar(QStringLiteral("SELECT CASE WHEN MAX(item) IS NULL THEN 1 ELSE MAX(item) + 1 END AS maior_valor "
                                   "FROM ordem_servico_anexos WHERE ordem_uuid = :uuid"),
                    {{QStringLiteral("uuid"), OrdemUUID}})
            .toInt();
    } catch (const std::exception&) {
        return 0;
    }
}

bool TOrdemServicoIAnexosModel::Inserir(const QString& OrdemUUID, const QString& Tipo, const QString& Descricao,
                                        const QByteArray& Anexo, const TNotificaCallback& Notifica)
{
    try {
        dm->conexao.exec(
            QStringLiteral("INSERT INTO ordem_servico_anexos(item, item_uuid, ordem_uuid, tipo, descricao, "
                           "arquivo_anexo, created_on, updated_on) VALUES (:item, :item_uuid, :ordem_uuid, :tipo, "
                           ":descricao, :arquivo_anexo, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)"),
            {{QStringLiteral("item"), NewItem(OrdemUUID)},
             {QStringLiteral("item_uuid"), NovoGUID()},
             {QStringLiteral("ordem_uuid"), OrdemUUID},
             {QStringLiteral("tipo"), Tipo},
             {QStringLiteral("descricao"), Descricao},
             {QStringLiteral("arquivo_anexo"), Anexo}});
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao Salvar anexo do serviço: \r\n"), e), mtError);
        return false;
    }
}

bool TOrdemServicoIAnexosModel::GetItem(const QString& ItemUUID, const QString& OrdemUUID, QString& Tipo,
                                        QString& Descricao, QDateTime& created_on, const TNotificaCallback& Notifica)
{
    Tipo.clear();
    Descricao.clear();
    try {
        const TMemTable t = dm->conexao.query(
            QStringLiteral("SELECT item, item_uuid, ordem_uuid, tipo, descricao, created_on, updated_on "
                           "FROM ordem_servico_anexos WHERE item_uuid = :item_uuid AND ordem_uuid = :ordem_uuid"),
            {{QStringLiteral("item_uuid"), ItemUUID}, {QStringLiteral("ordem_uuid"), OrdemUUID}});
        if (t.isEmpty())
            return false;
        Tipo = t.asString(0, QStringLiteral("tipo"));
        Descricao = t.asString(0, QStringLiteral("descricao"));
        created_on = t.asDateTime(0, QStringLiteral("created_on"));
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao localizar anexo do serviço: \r\n"), e), mtError);
        return false;
    }
}

bool TOrdemServicoIAnexosModel::Excluir(const QString& item_uuid)
{
    try {
        dm->conexao.exec(QStringLiteral("DELETE FROM ordem_servico_anexos WHERE item_uuid = :item_uuid"),
                         {{QStringLiteral("item_uuid"), item_uuid}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TOrdemServicoIAnexosModel::GetListar(int OffSet, int Limit, const QString& OrdemUUID, TMemTable& dsLista,
                                          const TNotificaCallback& Notifica)
{
    try {
        dsLista.assign(dm->conexao.query(
            QStringLiteral("SELECT item, item_uuid, ordem_uuid, tipo, arquivo_anexo, descricao, created_on, "
                           "updated_on FROM ordem_servico_anexos WHERE ordem_uuid = :ordem_uuid ORDER BY item "
                           "LIMIT :lim OFFSET :off"),
            {{QStringLiteral("ordem_uuid"), OrdemUUID},
             {QStringLiteral("lim"), Limit},
             {QStringLiteral("off"), OffSet}}));
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao localizar anexos do serviço: \r\n"), e), mtError);
    }
}

int TOrdemServicoIAnexosModel::GetCount(const QString& OrdemUUID)
{
    try {
        return dm->conexao
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE ordem_uuid = :uuid"),
                    {{QStringLiteral("uuid"), OrdemUUID}})
            .toInt();
    } catch (const std::exception&) {
        return -1;
    }
}

bool TOrdemServicoIAnexosModel::GetArquivo(const QString& ItemUUID, const QString& OrdemUUID, QByteArray& Anexo,
                                           const TNotificaCallback& Notifica)
{
    try {
        const TMemTable t = dm->conexao.query(
            QStringLiteral("SELECT item, item_uuid, ordem_uuid, tipo, arquivo_anexo, descricao, created_on, "
                           "updated_on FROM ordem_servico_anexos WHERE item_uuid = :item_uuid AND "
                           "ordem_uuid = :ordem_uuid"),
            {{QStringLiteral("item_uuid"), ItemUUID}, {QStringLiteral("ordem_uuid"), OrdemUUID}});
        if (t.isEmpty())
            return false;
        Anexo = t.asBytes(0, QStringLiteral("arquivo_anexo")); // shares the bytes read, no copy
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao localizar anexo do serviço: \r\n"), e), mtError);
        return false;
    }
}

bool TOrdemServicoIAnexosModel::UploadAnexosNaoEnviados(int EmpresaID, const TNotificaCallback& Notifica)
{
    Q_UNUSED(EmpresaID) // the local file holds only the bound company's orders

    // The list leaves the bytes out; each file is read when its turn comes, so a run holds one
    // attachment in memory at a time however many are pending.
    const TMemTable pendentes = dm->conexao.query(
        QStringLiteral("SELECT item, item_uuid, ordem_uuid, tipo, descricao, created_on, updated_on, "
                       "LENGTH(arquivo_anexo) AS tamanho FROM ordem_servico_anexos WHERE Indic_Sync = 0"));
    TIsolamentoSinc isolamento(QStringLiteral("ordem_servico_anexos"), TPendenciasSincModel::Envio,
                               TTipoRegistroSinc::Anexo, Notifica);
    const int n = pendentes.rowCount();
    try {
        // A file that cannot fit in one statement would only make the server drop the connection.
        const qint64 limite = n > 0 ? LimiteDoServidor() : 0;
        for (int i = 0; i < n; ++i) {
            const QString descricao = pendentes.asString(i, QStringLiteral("descricao"));
            Notificar(Notifica, QStringLiteral("Enviando item: ") + descricao, mtInformation);
            const QString itemUuid = pendentes.asString(i, QStringLiteral("item_uuid"));
            const QString ordemUuid = pendentes.asString(i, QStringLiteral("ordem_uuid"));
            auto rotulo = [&] { return RotuloAnexo(descricao, pendentes.asInteger(i, QStringLiteral("item")), ordemUuid); };
            if (pendentes.asLargeInt(i, QStringLiteral("tamanho")) + descricao.toUtf8().size() + kFolgaDoPacote > limite) {
                isolamento.Separar(itemUuid, rotulo(),
                                   QStringLiteral("arquivo maior que o limite do servidor (%1 MB)").arg(limite / (1024 * 1024)));
                continue;
            }
            isolamento.Gravar(itemUuid, rotulo, [&] {
                const QVariant arquivo =
                    dm->conexao
                        .query(QStringLiteral("SELECT arquivo_anexo FROM ordem_servico_anexos WHERE item_uuid = :item_uuid"),
                               {{QStringLiteral("item_uuid"), itemUuid}})
                        .value(0, QStringLiteral("arquivo_anexo"));
                dm->conexao_Remota.exec(
                    kGravarNoServidor,
                    {{QStringLiteral("item"), pendentes.asInteger(i, QStringLiteral("item"))},
                     {QStringLiteral("item_uuid"), itemUuid},
                     {QStringLiteral("ordem_uuid"), ordemUuid},
                     {QStringLiteral("tipo"), pendentes.asString(i, QStringLiteral("tipo"))},
                     {QStringLiteral("descricao"), descricao},
                     {QStringLiteral("arquivo_anexo"), arquivo},
                     {QStringLiteral("created_on"), DateTimeOrNull(pendentes.asDateTime(i, QStringLiteral("created_on")))}});
                const QVariant carimbo = dm->conexao_Remota.scalar(
                    QStringLiteral("SELECT updated_on FROM ordem_servico_anexos WHERE item_uuid = :item_uuid"),
                    {{QStringLiteral("item_uuid"), itemUuid}});
                dm->conexao.exec(kMarcarEnviado, {{QStringLiteral("updated_on"), carimbo}, {QStringLiteral("item_uuid"), itemUuid}});
            });
        }
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao enviar: "), e), mtError);
        return false;
    }
    isolamento.Concluir();
    return true;
}

bool TOrdemServicoIAnexosModel::SincronizarAnexosAtualizados(int EmpresaID, const QString& TecnicoUUID,
                                                             const QDateTime& LastMod,
                                                             const TNotificaCallback& Notifica)
{
    // Only the attachments of this company's orders assigned to this technician: those changed since
    // the mark, and every attachment of an order that changed since (reassigned to the technician,
    // or new to the device); and those the device could not store before. The bytes are fetched
    // one attachment at a time below, and only for files the device does not hold as they are.
    const QString selecao =
        QStringLiteral("SELECT a.item, a.item_uuid, a.ordem_uuid, a.tipo, a.descricao, a.created_on, a.updated_on, "
                       "LENGTH(a.arquivo_anexo) AS tamanho "
                       "FROM ordem_servico_anexos a JOIN ordem_servico o ON o.ordem_uuid = a.ordem_uuid "
                       "WHERE o.empresa_id = :empresa_id AND o.tecnico_uuid = :tecnico_uuid AND ");
    const SqlParams filtro{{QStringLiteral("empresa_id"), EmpresaID},
                           {QStringLiteral("tecnico_uuid"), TecnicoUUID},
                           {QStringLiteral("lastmod"), LastMod}};
    TIsolamentoSinc isolamento(QStringLiteral("ordem_servico_anexos"), TPendenciasSincModel::Recebimento,
                               TTipoRegistroSinc::Anexo, Notifica);
    const TMemTable alterados = isolamento.BaixarComPendentes(
        selecao, QStringLiteral("(a.updated_on > :lastmod OR o.updated_on > :lastmod)"),
        QStringLiteral("a.item_uuid = :uuid AND NOT (a.updated_on > :lastmod OR o.updated_on > :lastmod)"), filtro);
    for (int i = 0; i < alterados.rowCount(); ++i) {
        const QString itemUuid = alterados.asString(i, QStringLiteral("item_uuid"));
        const QString ordemUuid = alterados.asString(i, QStringLiteral("ordem_uuid"));
        try {
            // An order that never reached this device (or was removed here) has nowhere to keep it.
            if (!OrdemNoDispositivo(ordemUuid))
                continue;
            // A file this device sent, or received before, and unchanged since: fetching its bytes
            // again would only copy them over themselves.
            if (EmDiaNoDispositivo(alterados, i)) {
                isolamento.EmDia(itemUuid);
                continue;
            }
            const QString descricao = alterados.asString(i, QStringLiteral("descricao"));
            Notificar(Notifica, QStringLiteral("Atualizando item: ") + descricao, mtInformation);
            isolamento.Gravar(
                itemUuid, [&] { return RotuloAnexo(descricao, alterados.asInteger(i, QStringLiteral("item")), ordemUuid); },
                [&] {
                    const QVariant arquivo =
                        dm->conexao_Remota
                            .query(QStringLiteral(
                                       "SELECT arquivo_anexo FROM ordem_servico_anexos WHERE item_uuid = :item_uuid"),
                                   {{QStringLiteral("item_uuid"), itemUuid}})
                            .value(0, QStringLiteral("arquivo_anexo"));
                    SqlParams params;
                    for (const char* coluna :
                         {"item", "item_uuid", "ordem_uuid", "tipo", "descricao", "created_on", "updated_on"})
                        params.set(QString::fromLatin1(coluna), alterados.value(i, QString::fromLatin1(coluna)));
                    params.set(QStringLiteral("arquivo_anexo"), arquivo);
                    dm->conexao.exec(kGravarRecebido, params);
                });
        } catch (const std::exception& e) {
            Notificar(Notifica, Falha(QStringLiteral("Falha ao atualizar: "), e), mtError);
            return false;
        }
    }
    isolamento.Concluir();
    return true;
}
