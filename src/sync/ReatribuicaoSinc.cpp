/*
 * Removes orders from the device that the server has given to another technician. Conferir
 * collects this technician's local orders that the server has numbered (id > 0). DonosNoServidor
 * asks the server, in chunks, who holds each of them. Any order whose server holder differs from
 * this technician is retired with the Reatribuida reason, which keeps the device's version in the
 * history. An order absent from the server is left untouched.
 */
#include "sync/ReatribuicaoSinc.h"

#include "db/Tdm.h"
#include "sync/HistoricoSinc.h"
#include "sync/RetiradaOrdem.h"

#include <QHash>
#include <QStringList>

namespace {

// One question per few hundred orders instead of one per order.
constexpr qsizetype kPorConsulta = 500;

// The technician who holds each of these orders on the server; absent when the server has none.
QHash<QString, QString> DonosNoServidor(int EmpresaID, const QStringList& Ordens)
{
    QHash<QString, QString> donos;
    // Orders are looked up in chunks of kPorConsulta: 1200 orders take three queries, of 500, 500
    // and 200.
    for (qsizetype inicio = 0; inicio < Ordens.size(); inicio += kPorConsulta) {
        QStringList marcadores;
        SqlParams params{{QStringLiteral("emp"), EmpresaID}};
        for (qsizetype k = inicio; k < Ordens.size() && k < inicio + kPorConsulta; ++k) {
            // The placeholder numbering restarts in each chunk, so names stay :o0 to :o499 however
            // long the list is.
            marcadores << QStringLiteral(":o%1").arg(k - inicio);
            params.set(QStringLiteral("o%1").arg(k - inicio), Ordens.at(k));
        }
        const TMemTable t = dm->conexao_Remota.query(
            QStringLiteral("SELECT ordem_uuid, tecnico_uuid FROM ordem_servico WHERE empresa_id = :emp AND "
                           "ordem_uuid IN (%1)")
                .arg(marcadores.join(QStringLiteral(", "))),
            params);
        // An order the server does not have gets no entry, and Conferir then leaves it alone.
        for (int r = 0; r < t.rowCount(); ++r)
            donos.insert(t.asString(r, QStringLiteral("ordem_uuid")), t.asString(r, QStringLiteral("tecnico_uuid")));
    }
    return donos;
}

} // namespace

bool TReatribuicaoSinc::Conferir(int EmpresaID, const QString& TecnicoUUID, const QString& DispKey,
                                 const TNotificaCallback& Notifica)
{
    try {
        // Orders the server numbered: the others never left the device.
        const TMemTable locais = dm->conexao.query(
            QStringLiteral("SELECT ordem_uuid FROM ordem_servico WHERE empresa_id = :emp AND tecnico_uuid = :tec "
                           "AND id > 0"),
            {{QStringLiteral("emp"), EmpresaID}, {QStringLiteral("tec"), TecnicoUUID}});
        QStringList ordens;
        for (int r = 0; r < locais.rowCount(); ++r)
            ordens << locais.asString(r, QStringLiteral("ordem_uuid"));
        const QHash<QString, QString> donos = DonosNoServidor(EmpresaID, ordens);
        // Only an order held by someone else is retired; one still held by this technician is
        // kept.
        for (auto dono = donos.cbegin(); dono != donos.cend(); ++dono)
            if (dono.value() != TecnicoUUID)
                RetirarOrdemDoDispositivo(dono.key(), MotivoHistorico::Reatribuida, DesfechoConflito::Reatribuida,
                                          AutoriaSinc(DispKey, TecnicoUUID));
    } catch (const std::exception& e) {
        Notificar(Notifica, QStringLiteral("Falha ao conferir as ordens do técnico: ") + QString::fromUtf8(e.what()),
                  mtError);
        return false;
    }
    return true;
}
