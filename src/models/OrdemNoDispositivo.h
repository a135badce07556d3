#pragma once

#include <QString>

// Whether the local file holds the order. Items and attachments received from the server are
// stored only for orders on this device (their local foreign key needs the order).
// Database failures raise EDatabaseError.
bool OrdemNoDispositivo(const QString& OrdemUUID);
