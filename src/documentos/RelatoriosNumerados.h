#pragma once

#include "models/BaseModel.h"

// Makes again, bearing the number, every report attached before the server numbered its order, with
// the date of issue it had, so that the copy the back office keeps is the numbered one. Runs on the
// synchronisation's thread once the orders have their numbers and before the attachments are sent.
// False when a report could not be read or kept; the failure goes to Notifica.
bool NumerarRelatoriosAnexados(const TNotificaCallback& Notifica = {});
