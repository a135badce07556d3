#pragma once

#include <QString>

// How the technician's list names a record the synchronisation set aside. Items and attachments
// read their order's number from the local file; raises EDatabaseError when it cannot.

// "OS 42", or the order's description while it has no number from the server.
QString RotuloOrdem(int Numero, const QString& Descricao);
QString RotuloItem(const QString& Descricao, const QString& OrdemUUID);
QString RotuloAnexo(const QString& Descricao, int Item, const QString& OrdemUUID);
// "Resposta «Porta veda sem frestas» da OS 42", "Campo «Gás refrigerante» da OS 42".
QString RotuloResposta(int ItemId, const QString& OrdemUUID);
QString RotuloValorCampo(int CampoId, const QString& OrdemUUID);
QString RotuloCliente(const QString& Razao);
QString RotuloProdutoServico(const QString& Descricao);

// Why an item or attachment waits: its order is not on the device yet (the device refused it, or it
// reached the server after this run fetched the orders).
inline const QString MotivoSemOrdem = QStringLiteral("a ordem de serviço ainda não está no aparelho");
