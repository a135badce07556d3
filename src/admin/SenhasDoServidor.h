#pragma once

#include "db/MySqlConnection.h"

#include <QString>
#include <QTextStream>

// The employees' passwords on the central server, as the administrator's command changes them.
namespace SenhasDoServidor {

struct TConversao {
    int Convertidas = 0;
    int JaProtegidas = 0;
    int Vazias = 0;
    // Changed by someone else while the digests were computed: left for the next run.
    int AlteradasNoMeio = 0;
};

// Every clear Qorda_Pass becomes its digest, in one transaction; digests are left as they are, so
// running it again changes nothing. The digests are computed before the transaction, so rows are
// not held locked meanwhile; a row changed in the meantime is left alone and counted.
TConversao Converter(TMySqlConnection& Conexao, QTextStream& Saida);

// The employee whose password is set: by funcionario_uuid, or by e-mail and the company's CNPJ.
struct TFuncionarioAlvo {
    QString Uuid;
    QString Email;
    QString Cnpj;
};

// A password the device would never match, with the reason in Portuguese; empty when it can serve.
QString ProblemaDaSenha(const QString& Senha);
// Stores the digest of Senha for the employee; the message says why not when nothing was changed.
bool Definir(TMySqlConnection& Conexao, const TFuncionarioAlvo& Alvo, const QString& Senha, QString& Mensagem);

} // namespace SenhasDoServidor
