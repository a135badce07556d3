#include "models/OrdemServicoItensModel.h"

#include "db/RegistroRecusado.h"
#include "db/Tdm.h"
#include "db/TransacaoEmGrupos.h"
#include "db/TransacaoLocal.h"
#include "models/OrdemNoDispositivo.h"
#include "models/OrdemServicoModel.h"
#include "models/PendenciasSincModel.h"
#include "sync/ExclusoesSinc.h"
#include "sync/IsolamentoSinc.h"
#include "sync/RotulosSinc.h"

#include <QHash>
#include <QSet>

namespace {

const QString kSelectItens = QStringLiteral(
    "SELECT item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao, valor_unitario, quantidade, total, "
    "created_on, updated_on FROM ordem_servico_itens ");

// A product changed on another device arrives with the item's other columns. A change of the
// device's own that the server refused is not overwritten: it waits to be sent.
const QString kGravarRecebido = QStringLiteral(
    "INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao, valor_unitario, "
    "quantidade, created_on, updated_on, Indic_Sync, versao_servidor) VALUES (:item, :item_uuid, :ordem_uuid, "
    ":prodserver_uuid, :tipo, :descricao, :valor_unitario, :quantidade, :created_on, :updated_on, 1, :versao) "
    "ON CONFLICT(item_uuid) DO UPDATE SET item = :item, prodserver_uuid = :prodserver_uuid, descricao = :descricao, "
    "tipo = :tipo, valor_unitario = :valor_unitario, quantidade = :quantidade, updated_on = :updated_on, "
    "Indic_Sync = 1, versao_servidor = :versao "
    "WHERE IFNULL(ordem_servico_itens.Indic_Sync, 1) <> 0");

const char* const kColunasSincronizadas[] = {"item",           "item_uuid",  "ordem_uuid", "prodserver_uuid",
                                             "tipo",           "descricao",  "created_on", "updated_on",
                                             "valor_unitario", "quantidade", "versao"};

QString Falha(const QString& prefixo, const std::exception& e)
{
    return prefixo + QString::fromUtf8(e.what());
}

} // namespace

int TItemServicoModel::NewItem(const QString& OrdemUUID)
{
    try {
        return dm->conexao
            .scalar(QStringLiteral("SELECT CASE WHEN MAX(item) IS NULL THEN 1 ELSE MAX(item) + 1 END AS maior_valor "
                                   "FROM ordem_servico_itens WHERE ordem_uuid = :uuid"),
                    {{QStringLiteral("uuid"), OrdemUUID}})
            .toInt();
    } catch (const std::exception&) {
        return 0;
    }
}

bool TItemServicoModel::Inserir(const QString& OrdemUUID, const QString& ProdServUUID, const QString& Tipo,
                                const QString& Descricao, double Quantidade, double ValorUnitario)
{
    try {
        dm->conexao.exec(
            QStringLiteral("INSERT INTO ordem_servico_itens(item, item_uuid, ordem_uuid, prodserver_uuid, tipo, "
                           "descricao, valor_unitario, quantidade) VALUES (:item, :item_uuid, :ordem_uuid, "
                           ":prodserver_uuid, :tipo, :descricao, :valor_unitario, :quantidade)"),
            {{QStringLiteral("item"), NewItem(OrdemUUID)},
             {QStringLiteral("item_uuid"), NovoGUID()},
             {QStringLiteral("ordem_uuid"), OrdemUUID},
             {QStringLiteral("prodserver_uuid"), ProdServUUID},
             {QStringLiteral("tipo"), Tipo},
             {QStringLiteral("descricao"), Descricao},
             {QStringLiteral("valor_unitario"), ValorUnitario},
             {QStringLiteral("quantidade"), Quantidade}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TItemServicoModel::Atualizar(const QString& item_uuid, const QString& ProdServUUID, const QString& Tipo,
                                  const QString& Descricao, double Quantidade, double ValorUnitario)
{
    try {
        // Indic_Sync = 0: the change still has to reach the server.
        dm->conexao.exec(
            QStringLiteral("UPDATE ordem_servico_itens SET  prodserver_uuid = :prodserver_uuid, tipo = :tipo,  "
                           "descricao = :descricao, valor_unitario = :valor_unitario,  quantidade = :quantidade, "
                           "updated_on = CURRENT_TIMESTAMP, Indic_Sync = 0 WHERE item_uuid = :item_uuid"),
            {{QStringLiteral("item_uuid"), item_uuid},
             {QStringLiteral("prodserver_uuid"), ProdServUUID},
             {QStringLiteral("tipo"), Tipo},
             {QStringLiteral("descricao"), Descricao},
             {QStringLiteral("valor_unitario"), ValorUnitario},
             {QStringLiteral("quantidade"), Quantidade}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TItemServicoModel::Excluir(const QString& item_uuid)
{
    try {
        TExclusoesSinc::Excluir(TabelaItens(), item_uuid);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TItemServicoModel::GetListar(int OffSet, int Limit, const QString& OrdemUUID, TMemTable& dsLista,
                                  const TNotificaCallback& Notifica)
{
    try {
        dsLista.assign(dm->conexao.query(
            kSelectItens + QStringLiteral("WHERE ordem_uuid = :uuid ORDER BY item LIMIT :lim OFFSET :off"),
            {{QStringLiteral("uuid"), OrdemUUID}, {QStringLiteral("lim"), Limit}, {QStringLiteral("off"), OffSet}}));
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao localizar ordens de serviço: \r\n"), e), mtError);
    }
}

int TItemServicoModel::GetCount(const QString& OrdemUUID)
{
    try {
        return dm->conexao
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens WHERE ordem_uuid = :uuid"),
                    {{QStringLiteral("uuid"), OrdemUUID}})
            .toInt();
    } catch (const std::exception&) {
        return -1;
    }
}

bool TItemServicoModel::GetItem(const QString& OrdemUUID, const QString& ItemUUID, QString& ProdServUUID, QString& Tipo,
                                QString& Descricao, double& Quantidade, double& ValorUnitario)
{
    ProdServUUID.clear();
    Tipo.clear();
    Descricao.clear();
    Quantidade = 0;
    ValorUnitario = 0;
    try {
        const TMemTable t =
            dm->conexao.query(kSelectItens + QStringLiteral("WHERE item_uuid = :item_uuid AND ordem_uuid = :uuid"),
                              {{QStringLiteral("item_uuid"), ItemUUID}, {QStringLiteral("uuid"), OrdemUUID}});
        if (t.isEmpty())
            return false;
        ProdServUUID = t.asString(0, QStringLiteral("prodserver_uuid"));
        Tipo = t.asString(0, QStringLiteral("tipo"));
        Descricao = t.asString(0, QStringLiteral("descricao"));
        Quantidade = t.asFloat(0, QStringLiteral("quantidade"));
        ValorUnitario = t.asFloat(0, QStringLiteral("valor_unitario"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TItemServicoModel::SincronizarItensAtualizados(int EmpresaID, const QString& TecnicoUUID, const QDateTime& LastMod,
                                                    const TNotificaCallback& Notifica)
{
    // Only the items of this company's orders assigned to this technician: those changed since the
    // mark, and every item of an order that changed since (reassigned to the technician, or new to
    // the device), however old the item itself; and those the device could not store before.
    const QString selecao =
        QStringLiteral("SELECT i.* FROM ordem_servico_itens i JOIN ordem_servico o ON o.ordem_uuid = i.ordem_uuid "
                       "WHERE o.empresa_id = :empresa_id AND o.tecnico_uuid = :tecnico_uuid AND ");
    const SqlParams filtro{{QStringLiteral("empresa_id"), EmpresaID},
                           {QStringLiteral("tecnico_uuid"), TecnicoUUID},
                           {QStringLiteral("lastmod"), LastMod}};
    TIsolamentoSinc isolamento(QStringLiteral("ordem_servico_itens"), TPendenciasSincModel::Recebimento,
                               TTipoRegistroSinc::Item, TecnicoUUID, Notifica);
    const TMemTable alterados = isolamento.BaixarComPendentes(
        selecao, QStringLiteral("(i.updated_on > :lastmod OR o.updated_on > :lastmod)"),
        QStringLiteral("i.item_uuid = :uuid AND NOT (i.updated_on > :lastmod OR o.updated_on > :lastmod)"), filtro);
    TTransacaoEmGrupos grupos(dm->conexao);
    for (int i = 0; i < alterados.rowCount(); ++i) {
        const QString ordemUuid = alterados.asString(i, QStringLiteral("ordem_uuid"));
        try {
            grupos.Proxima();
            // An order that never reached this device (or was removed here) has nowhere to keep it.
            if (!OrdemNoDispositivo(ordemUuid))
                continue;
            // Deleted here, the deletion not yet on the server: it does not come back.
            if (TExclusoesSinc::ExclusaoPendente(TabelaItens(), alterados.asString(i, QStringLiteral("item_uuid"))))
                continue;
            Notificar(Notifica,
                      QStringLiteral("Atualizando item: ") + alterados.asString(i, QStringLiteral("descricao")),
                      mtInformation);
            SqlParams params;
            for (const char* coluna : kColunasSincronizadas)
                params.set(QString::fromLatin1(coluna), alterados.value(i, QString::fromLatin1(coluna)));
            const QString itemUuid = alterados.asString(i, QStringLiteral("item_uuid"));
            const bool novidade = !TIsolamentoSinc::VersaoNoDispositivo(
                QStringLiteral("ordem_servico_itens"), QStringLiteral("item_uuid"), itemUuid,
                QStringLiteral("versao_servidor"), alterados.value(i, QStringLiteral("versao")));
            isolamento.Gravar(
                itemUuid, [&] { return RotuloItem(alterados.asString(i, QStringLiteral("descricao")), ordemUuid); },
                [&] { dm->conexao.exec(kGravarRecebido, params); }, novidade);
        } catch (const std::exception& e) {
            Notificar(Notifica, Falha(QStringLiteral("Falha ao atualizar: "), e), mtError);
            return false;
        }
    }
    grupos.Confirmar();
    isolamento.Concluir();
    return true;
}
