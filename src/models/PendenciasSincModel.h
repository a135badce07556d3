#pragma once

#include "models/ResumoSincronizacao.h"

#include <QString>
#include <QStringList>

// The local list of records the synchronisation set aside (table sinc_pendencias). Database
// failures raise EDatabaseError.
class TPendenciasSincModel {
public:
    static const QString Envio;
    static const QString Recebimento;

    static void Registrar(const QString& Tabela, const QString& Uuid, const QString& Direcao, const QString& Descricao,
                          const QString& Motivo);
    static void Resolver(const QString& Tabela, const QString& Uuid, const QString& Direcao);
    static QStringList Uuids(const QString& Tabela, const QString& Direcao);
    // Every record waiting, oldest first.
    static QList<TPendenciaSinc> Listar();
};
