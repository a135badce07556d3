#pragma once

#include "models/BaseModel.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A checklist template the back office made for the company.
struct TModeloChecklist {
    int Id = 0;
    QString Nome;
};

// The company's checklist templates, their items and its custom fields of orders: maintained on the
// server, only read here.
class TChecklistModelosModel {
public:
    // Downloads the templates, template items and custom fields changed on the server after Marca.
    static bool Sincronizar(int EmpresaID, const QDateTime& Marca, const TNotificaCallback& Notifica = {});
    // The company's active templates, by name. Raises on failure.
    static QList<TModeloChecklist> ModelosAtivos(int EmpresaID);
};
