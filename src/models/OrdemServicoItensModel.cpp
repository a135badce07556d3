#include "models/OrdemServicoItensModel.h"

#include "db/RegistroRecusado.h"
#include "db/Tdm.h"
#include "db/TransacaoEmGrupos.h"
#include "db/TransacaoLocal.h"
#include "models/IsolamentoSinc.h"
#include "models/OrdemNoDispositivo.h"
#include "models/OrdemServicoModel.h"
#include "models/PendenciasSincModel.h"
#include "models/RotulosSinc.h"

#include <QHash>
#include <QSet>

namespace {

const QString kSelectItens = QStringLiteral(
    "SELECT item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao, valor_unitario, quantidade, total, "
    "created_on, updated_on FROM ordem_servico_itens ");

// The editor can change an item's product, so the update branch carries it too. The server's clock
// stamps the change: other devices' marks come from that clock, whenever the device sends it.
const QString kGravarNoServidor = QStringLiteral(
    "INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao, valor_unitario, "
    "quantidade, created_on, updated_on) VALUES (:item, :item_uuid, :ordem_uuid, :prodserver_uuid, :tipo, "
    ":descricao, :valor_unitario, :quantidade, :created_on, CURRENT_TIMESTAMP) ON DUPLICATE KEY UPDATE "
    "prodserver_uuid = :prodserver_uuid, descricao = :descricao, tipo = :tipo, valor_unitario = :valor_unitario, "
    "quantidade = :quantidade, updated_on = CURRENT_TIMESTAMP");

// A product changed on another device arrives with the item's other columns. A change of the
// device's own that the server refused is not overwritten: it waits to be sent.
const QString kGravarRecebido = QStringLiteral(
    "INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao, valor_unitario, "
    "quantidade, created_on, updated_on, Indic_Sync) VALUES (:item, :item_uuid, :ordem_uuid, :prodserver_uuid, "
    ":tipo, :descricao, :valor_unitario, :quantidade, :created_on, :updated_on, 1) ON CONFLICT(item_uuid) DO UPDATE "
    "SET item = :item, prodserver_uuid = :prodserver_uuid, descricao = :descricao, tipo = :tipo, "
    "valor_unitario = :valor_unitario, quantidade = :quantidade, updated_on = :updated_on, Indic_Sync = 1 "
    "WHERE IFNULL(ordem_servico_itens.Indic_Sync, 1) <> 0");

const char* const kColunasSincronizadas[] = {"item",           "item_uuid",  "ordem_uuid", "prodserver_uuid",
                                             "tipo",           "descricao",  "created_on", "updated_on",
                                             "valor_unitario", "quantidade"};

QString Falha(const QString& prefixo, const std::exception& e)
{
    return prefixo + QString::fromUtf8(e.what());
}

// A local row as the server statement's parameters, each with the type of its server column.
SqlParams ParametrosParaServidor(const TMemTable& t, int linha)
{
    SqlParams p;
    p.set(QStringLiteral("item"), t.asInteger(linha, QStringLiteral("item")));
    for (const char* coluna : {"item_uuid", "ordem_uuid", "prodserver_uuid", "tipo", "descricao"})
        p.set(QString::fromLatin1(coluna), t.asString(linha, QString::fromLatin1(coluna)));
    for (const char* coluna : {"valor_unitario", "quantidade"})
        p.set(QString::fromLatin1(coluna), t.asFloat(linha, QString::fromLatin1(coluna)));
    p.set(QStringLiteral("created_on"), DateTimeOrNull(t.asDateTime(linha, QStringLiteral("created_on"))));
    return p;
}

// Items go to the server this many to a statement.
constexpr int kItensPorComando = 200;

// The orders of the pending items that the server does not hold yet are sent first, the order's
// own columns only. Returns the orders the server refused, with its reason: their items wait with
// them. Any other failure raises.
QHash<QString, QString> LevarOrdensAoServidor(const TMemTable& Pendentes, const TNotificaCallback& Notifica)
{
    QStringList ordens;
    QSet<QString> vistas;
    for (int i = 0; i < Pendentes.rowCount(); ++i) {
        const QString ordem = Pendentes.asString(i, QStringLiteral("ordem_uuid"));
        if (!vistas.contains(ordem)) {
            vistas.insert(ordem);
            ordens << ordem;
        }
    }
    const QSet<QString> noServidor = TOrdemServicoModel::OrdensNoServidor(ordens);
    QHash<QString, QString> recusadas;
    for (const QString& ordem : std::as_const(ordens)) {
        if (noServidor.contains(ordem))
            continue;
        Notificar(Notifica, QStringLiteral("Ordem não encontrada no servidor. Enviando antes os dados da ordem..."),
                  mtInformation);
        try {
            TOrdemServicoModel::EnviarOrdemParaServidorOuFalhar(ordem);
        } catch (const ERegistroRecusado& e) {
            recusadas.insert(ordem, e.motivo());
        }
    }
    return recusadas;
}

// The rows of a batch as one multi-row statement, each row keeping the upsert of a single item.
QString ComandoDoLote(qsizetype Linhas)
{
    QStringList valores;
    for (qsizetype k = 0; k < Linhas; ++k)
        valores << QStringLiteral("(:item_%1, :item_uuid_%1, :ordem_uuid_%1, :prodserver_uuid_%1, :tipo_%1, "
                                  ":descricao_%1, :valor_unitario_%1, :quantidade_%1, :created_on_%1, "
                                  "CURRENT_TIMESTAMP)")
                       .arg(k);
    return QStringLiteral("INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, "
                          "descricao, valor_unitario, quantidade, created_on, updated_on) VALUES ") +
           valores.join(QStringLiteral(", ")) +
           QStringLiteral(" ON DUPLICATE KEY UPDATE prodserver_uuid = VALUES(prodserver_uuid), "
                          "descricao = VALUES(descricao), tipo = VALUES(tipo), valor_unitario = VALUES(valor_unitario), "
                          "quantidade = VALUES(quantidade), updated_on = CURRENT_TIMESTAMP");
}

void MarcarEnviado(const QString& ItemUuid)
{
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico_itens SET Indic_Sync = 1 WHERE item_uuid = :item_uuid"),
                     {{QStringLiteral("item_uuid"), ItemUuid}});
}

// Sends the rows of a batch in one statement and marks them sent. When the server refuses the
// statement, one row spoils it: each goes again alone, and only the refused one waits.
void EnviarLote(const TMemTable& Pendentes, const QList<int>& Lote, TIsolamentoSinc& Isolamento)
{
    if (Lote.isEmpty())
        return;
    SqlParams params;
    for (qsizetype k = 0; k < Lote.size(); ++k) {
        const SqlParams linha = ParametrosParaServidor(Pendentes, Lote.at(k));
        for (const char* coluna : {"item", "item_uuid", "ordem_uuid", "prodserver_uuid", "tipo", "descricao",
                                   "valor_unitario", "quantidade", "created_on"})
            params.set(QStringLiteral("%1_%2").arg(QString::fromLatin1(coluna)).arg(k),
                       *linha.find(QString::fromLatin1(coluna)));
    }
    try {
        dm->conexao_Remota.exec(ComandoDoLote(Lote.size()), params);
    } catch (const ERegistroRecusado&) {
        for (const int i : Lote) {
            const QString itemUuid = Pendentes.asString(i, QStringLiteral("item_uuid"));
            Isolamento.Gravar(
                itemUuid,
                [&] { return RotuloItem(Pendentes.asString(i, QStringLiteral("descricao")),
                                        Pendentes.asString(i, QStringLiteral("ordem_uuid"))); },
                [&] {
                    dm->conexao_Remota.exec(kGravarNoServidor, ParametrosParaServidor(Pendentes, i));
                    MarcarEnviado(itemUuid);
                });
        }
        return;
    }
    TTransacaoLocal transacao(dm->conexao);
    for (const int i : Lote)
        MarcarEnviado(Pendentes.asString(i, QStringLiteral("item_uuid")));
    transacao.Confirmar();
    for (const int i : Lote)
        Isolamento.Gravado(Pendentes.asString(i, QStringLiteral("item_uuid")));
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
        dm->conexao.exec(QStringLiteral("DELETE FROM ordem_servico_itens WHERE item_uuid = :item_uuid"),
                         {{QStringLiteral("item_uuid"), item_uuid}});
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

bool TItemServicoModel::GetItem(const QString& OrdemUUID, const QString& ItemUUID, QString& ProdServUUID,
                                QString& Tipo, QString& Descricao, double& Quantidade, double& ValorUnitario)
{
    ProdServUUID.clear();
    Tipo.clear();
    Descricao.clear();
    Quantidade = 0;
    ValorUnitario = 0;
    try {
        const TMemTable t = dm->conexao.query(
            kSelectItens + QStringLiteral("WHERE item_uuid = :item_uuid AND ordem_uuid = :uuid"),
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

bool TItemServicoModel::UploadItensNaoEnviados(int EmpresaID, const TNotificaCallback& Notifica)
{
    Q_UNUSED(EmpresaID) // the local file holds only the bound company's orders

    const TMemTable pendentes =
        dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico_itens WHERE Indic_Sync = 0"));
    TIsolamentoSinc isolamento(QStringLiteral("ordem_servico_itens"), TPendenciasSincModel::Envio,
                               TTipoRegistroSinc::Item, Notifica);
    const int n = pendentes.rowCount();
    QHash<QString, QString> ordensRecusadas; // order -> the server's reason
    try {
        ordensRecusadas = LevarOrdensAoServidor(pendentes, Notifica);
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Erro ao salvar ordem no servidor: "), e), mtError);
        Notificar(Notifica, QStringLiteral("Falha ao enviar a ordem. Cancelando envio dos itens."), mtError);
        return false;
    }
    for (int inicio = 0; inicio < n; inicio += kItensPorComando) {
        QList<int> lote;
        for (int i = inicio; i < n && i < inicio + kItensPorComando; ++i) {
            Notificar(Notifica, QStringLiteral("Enviando item: ") + pendentes.asString(i, QStringLiteral("descricao")),
                      mtInformation);
            const QString ordemUuid = pendentes.asString(i, QStringLiteral("ordem_uuid"));
            if (ordensRecusadas.contains(ordemUuid))
                isolamento.Separar(pendentes.asString(i, QStringLiteral("item_uuid")),
                                   RotuloItem(pendentes.asString(i, QStringLiteral("descricao")), ordemUuid),
                                   ordensRecusadas.value(ordemUuid));
            else
                lote << i;
        }
        try {
            EnviarLote(pendentes, lote, isolamento);
        } catch (const std::exception& e) {
            Notificar(Notifica, Falha(QStringLiteral("Falha ao enviar: "), e), mtError);
            return false;
        }
    }
    isolamento.Concluir();
    return true;
}

bool TItemServicoModel::SincronizarItensAtualizados(int EmpresaID, const QString& TecnicoUUID,
                                                    const QDateTime& LastMod, const TNotificaCallback& Notifica)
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
                               TTipoRegistroSinc::Item, Notifica);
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
            Notificar(Notifica,
                      QStringLiteral("Atualizando item: ") + alterados.asString(i, QStringLiteral("descricao")),
                      mtInformation);
            SqlParams params;
            for (const char* coluna : kColunasSincronizadas)
                params.set(QString::fromLatin1(coluna), alterados.value(i, QString::fromLatin1(coluna)));
            const QString itemUuid = alterados.asString(i, QStringLiteral("item_uuid"));
            const bool novidade =
                !TIsolamentoSinc::VersaoNoDispositivo(QStringLiteral("ordem_servico_itens"), QStringLiteral("item_uuid"),
                                                      itemUuid, alterados.value(i, QStringLiteral("updated_on")));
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
