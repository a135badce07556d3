#pragma once

#include "sync/ResumoSincronizacao.h"

#include <QString>
#include <QStringList>

// The local list of records the synchronisation set aside (table sinc_pendencias). Database
// failures raise EDatabaseError.
class TPendenciasSincModel {
public:
    static const QString Envio;
    static const QString Recebimento;

    // Tecnico: the technician whose run met the record, for the order tables; empty for the
    // company's own tables. A record listed before the lists were kept per technician has none, and
    // every technician's run reads and settles it.
    static void Registrar(const QString& Tabela, const QString& Uuid, const QString& Direcao, const QString& Tecnico,
                          const QString& Descricao, const QString& Motivo);
    static void Resolver(const QString& Tabela, const QString& Uuid, const QString& Direcao, const QString& Tecnico);
    static QStringList Uuids(const QString& Tabela, const QString& Direcao, const QString& Tecnico);
    // Every record waiting for the technician (and for the company), oldest first.
    static QList<TPendenciaSinc> Listar(const QString& Tecnico);
    // Every record waiting on the device, whoever's, oldest first.
    static QList<TPendenciaSinc> Listar();
};
