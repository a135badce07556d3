/*
 * Writes back-office rows straight into the central database through the given admin connection:
 * one INSERT per call, with every value bound by name. Items and attachments link to their order
 * only through ordem_uuid, and their item argument sets the row's position number. Fixed columns
 * such as status ABERTA, created_by 'retaguarda' and the attachment's type 'foto' are written as
 * literals in the SQL, not taken from arguments.
 */
#include "RetaguardaServidor.h"

namespace retaguarda {

// The caller chooses both the company and the order's numeric id, so tests can place an already
// numbered order on the server.
void InserirOrdem(TMySqlConnection& admin, int empresa, const QString& uuid, int id, const QString& cliente,
                  const QString& tecnico, const QString& descricao)
{
    admin.exec(QStringLiteral("INSERT INTO ordem_servico (empresa_id, id, ordem_uuid, cliente_uuid, tecnico_uuid, "
                              "status, descricao, created_by) VALUES (:emp, :id, :uuid, :cliente, :tec, 'ABERTA', "
                              ":descricao, 'retaguarda')"),
               {{QStringLiteral("emp"), empresa},
                {QStringLiteral("id"), id},
                {QStringLiteral("uuid"), uuid},
                {QStringLiteral("cliente"), cliente},
                {QStringLiteral("tec"), tecnico},
                {QStringLiteral("descricao"), descricao}});
}

// valor is the unit price; the line total equals it, since quantity is fixed at 1.
void InserirItem(TMySqlConnection& admin, const QString& itemUuid, const QString& ordemUuid, int item,
                 const QString& descricao, double valor)
{
    admin.exec(QStringLiteral("INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, "
                              "descricao, valor_unitario, quantidade) VALUES (:n, :item, :ordem, '{PS-1}', "
                              "'produto', :descricao, :valor, 1)"),
               {{QStringLiteral("n"), item},
                {QStringLiteral("item"), itemUuid},
                {QStringLiteral("ordem"), ordemUuid},
                {QStringLiteral("descricao"), descricao},
                {QStringLiteral("valor"), valor}});
}

// The file bytes are bound as-is into arquivo_anexo; the description is always the same fixed
// text.
void InserirAnexo(TMySqlConnection& admin, const QString& itemUuid, const QString& ordemUuid, int item,
                  const QByteArray& arquivo)
{
    admin.exec(QStringLiteral("INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, "
                              "arquivo_anexo) VALUES (:n, :item, :ordem, 'foto', 'Placa do equipamento', :arquivo)"),
               {{QStringLiteral("n"), item},
                {QStringLiteral("item"), itemUuid},
                {QStringLiteral("ordem"), ordemUuid},
                {QStringLiteral("arquivo"), arquivo}});
}

} // namespace retaguarda
