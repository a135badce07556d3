/*
 * Passes the report screen's calls straight to TRelatorioOrdemModel: reading an order's report
 * data into Dados, attaching a PDF to the order and listing reports to number. Each result and
 * notification comes from the model.
 */
#include "controllers/RelatorioOrdemController.h"

#include "models/RelatorioOrdemModel.h"

bool TRelatorioOrdemController::GetDados(const QString& OrdemUUID, TDadosRelatorio& Dados,
                                         const TNotificaCallback& Notifica)
{
    return TRelatorioOrdemModel::GetDados(OrdemUUID, Dados, Notifica);
}

bool TRelatorioOrdemController::AnexarRelatorio(const QString& OrdemUUID, const QByteArray& Pdf,
                                                const TNotificaCallback& Notifica)
{
    return TRelatorioOrdemModel::AnexarRelatorio(OrdemUUID, Pdf, Notifica);
}

bool TRelatorioOrdemController::RelatoriosANumerar(QList<TRelatorioANumerar>& Relatorios,
                                                   const TNotificaCallback& Notifica)
{
    return TRelatorioOrdemModel::RelatoriosANumerar(Relatorios, Notifica);
}
