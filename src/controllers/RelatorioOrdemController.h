/*
 * Declares the report screen's static facade. Each call fills or reads caller-owned data (Dados,
 * Pdf, Relatorios) and returns a bool, and its notification callback defaults to empty.
 */
#pragma once

#include "models/BaseModel.h"
#include "models/DadosRelatorio.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Entry point of the service report screen.
class TRelatorioOrdemController {
public:
    static bool GetDados(const QString& OrdemUUID, TDadosRelatorio& Dados, const TNotificaCallback& Notifica = {});
    static bool AnexarRelatorio(const QString& OrdemUUID, const QByteArray& Pdf,
                                const TNotificaCallback& Notifica = {});
    static bool RelatoriosANumerar(QList<TRelatorioANumerar>& Relatorios, const TNotificaCallback& Notifica = {});
};
