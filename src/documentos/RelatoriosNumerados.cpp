/*
 * Lists the reports waiting for a number, then for each one reads its order's current data and
 * attaches a new final PDF dated as the old one was; the first failing step ends the run.
 */
#include "documentos/RelatoriosNumerados.h"

#include "controllers/RelatorioOrdemController.h"
#include "documentos/RelatorioPdf.h"

bool NumerarRelatoriosAnexados(const TNotificaCallback& Notifica)
{
    QList<TRelatorioANumerar> relatorios;
    if (!TRelatorioOrdemController::RelatoriosANumerar(relatorios, Notifica))
        return false;
    // A failure partway leaves the earlier reports already replaced and the later ones as they
    // were.
    for (const TRelatorioANumerar& r : std::as_const(relatorios)) {
        TDadosRelatorio dados;
        if (!TRelatorioOrdemController::GetDados(r.OrdemUUID, dados, Notifica))
            return false;
        // Only a final report is ever attached, so the one made again is final too.
        if (!TRelatorioOrdemController::AnexarRelatorio(r.OrdemUUID, GerarRelatorioPdf(dados, false, r.Emissao),
                                                        Notifica))
            return false;
    }
    return true;
}
