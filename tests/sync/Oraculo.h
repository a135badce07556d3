#pragma once

// The checks at the end of a simulated day, once every device ran until nothing was pending. Each
// broken rule is one line, "rule: what", the rule one of:
//   conteudo     a device holds exactly the server's orders (not deleted) of the technicians who use
//                it, with their items and attachments, and every client;
//   campos       both sides agree field by field;
//   ressurreicao a deleted item, attachment or order never comes back, on any side;
//   numeracao    every order has one number, the same on both sides, and no number is given twice;
//   historico    no change lost: every value replaced without being seen stands or is in the history;
//   mesclagem    a value only another field's change replaced stands (the history is for clashes);
//   pendente     nothing is left to send or waiting on any device.
#include "Frota.h"
#include "Livro.h"

QStringList Conferir(TFrota& Frota, const TLivro& Livro);

// What a device still has to send or has set aside; empty when nothing.
QString Pendencias(TAparelho& Aparelho);
