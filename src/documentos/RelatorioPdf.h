#pragma once

#include "models/DadosRelatorio.h"

#include <QByteArray>
#include <QDateTime>

// Draws the service report of an order as an A4 PDF with Qt's own writer. Previa marks every page
// "PRÉVIA" (an order not yet concluded). Emissao is the date of issue shown in the footer.
// Never touches a widget: it runs on a worker thread.
QByteArray GerarRelatorioPdf(const TDadosRelatorio& Dados, bool Previa, const QDateTime& Emissao);

// What names an order the server has not numbered yet: the first eight digits of its UUID.
QString ReferenciaProvisoria(const QString& OrdemUUID);

// "OS-<número ou 'nova'>-<cliente>.pdf", without characters a file name cannot hold.
QString NomeArquivoRelatorio(int OrdemNumero, const QString& ClienteNome);
