#pragma once

#include "models/BaseModel.h"
#include "models/DadosRelatorio.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The service report's data and its place among the order's attachments.
class TRelatorioOrdemModel {
public:
    // Gathers the order with its company, client, technician, items, first photos and signatures.
    // False when the order is not on the device or the file cannot be read.
    static bool GetDados(const QString& OrdemUUID, TDadosRelatorio& Dados, const TNotificaCallback& Notifica = {});

    // Keeps the report as the order's PDF attachment, to be sent at the next run. An order has one
    // report: making it again replaces the bytes of the same attachment, here and on the server.
    // A report of an order not numbered yet is described as provisional.
    static bool AnexarRelatorio(const QString& OrdemUUID, const QByteArray& Pdf,
                                const TNotificaCallback& Notifica = {});
    // Reports attached before the server numbered their order, whose order now has its number.
    static bool RelatoriosANumerar(QList<TRelatorioANumerar>& Relatorios, const TNotificaCallback& Notifica = {});
    // The attachment that holds the order's report (the same on every device).
    static QString RelatorioUUID(const QString& OrdemUUID);
};
