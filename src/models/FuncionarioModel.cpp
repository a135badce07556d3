/*
 * Downloads the company's employees changed since a mark into the local funcionario table, and
 * checks logins against those local rows alone. The download fetches a password only when it is
 * already a PBKDF2 digest. It counts employees whose server password is stored otherwise, and
 * upserts each row by (empresa_id, funcionario_id). Both login paths go through ValidarCandidatos.
 * It lists the local employees with the trimmed e-mail, and a checker picks the first match: the
 * typed password against the digest, or the remembered token against the uuid and digest. The
 * access and blocked flags are then applied. Failures are reported through Notifica and returned
 * as false.
 */
#include "models/FuncionarioModel.h"

#include "db/Tdm.h"
#include "db/SenhaProtegida.h"

#include <exception>
#include <functional>

namespace {

// Removes leading and trailing characters up to the space character (control characters too).
QString AparaTexto(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= ' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= ' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QString AvisoSenhasSemProtecao(int Quantos)
{
    // Singular and plural wording; the count is always above zero where this is called.
    if (Quantos == 1)
        return QStringLiteral("1 funcionário está com a senha sem proteção no servidor central e não poderá entrar "
                              "neste aparelho até que o administrador converta as senhas (tarvik-senhas converter).");
    return QStringLiteral("%1 funcionários estão com a senha sem proteção no servidor central e não poderão entrar "
                          "neste aparelho até que o administrador converta as senhas (tarvik-senhas converter).")
        .arg(Quantos);
}

// Only the server's digest reaches the file: Qorda_Pass stays empty, Senha_Hash holds the digest.
void GravarFuncionarioLocal(const TMemTable& remoto, int linha)
{
    const auto texto = [&](const char* coluna) { return remoto.asString(linha, QString::fromLatin1(coluna)); };
    const auto inteiro = [&](const char* coluna) { return remoto.asInteger(linha, QString::fromLatin1(coluna)); };
    // ON CONFLICT updates an existing (empresa_id, funcionario_id) row in place, so employees
    // absent from the batch keep their rows. Qorda_Pass is forced to '' on both paths, so no
    // earlier value survives an update.
    dm->conexao.exec(
        QStringLiteral(
            "INSERT INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, Nome, Apelido, Cidade, UF, Cep, "
            "Fone, Celular, Tipo_Funcao, Cargo, Cpf, Sit_Desativado, Sit_Qorda, updated_on, Qorda_Pass, Senha_Hash, "
            "email) "
            "VALUES (:empresa_id, :funcionario_id, :funcionario_uuid, :Nome, :Apelido, :Cidade, :UF, :Cep, :Fone, "
            ":Celular, :Tipo_Funcao, :Cargo, :Cpf, :Sit_Desativado, :Sit_Qorda, :updated_on, '', :Senha_Hash, :email) "
            "ON CONFLICT(empresa_id, funcionario_id) DO UPDATE SET funcionario_uuid = :funcionario_uuid, "
            "Nome = :Nome, Apelido = :Apelido, Cidade = :Cidade, UF = :UF, Cep = :Cep, Fone = :Fone, "
            "Celular = :Celular, Tipo_Funcao = :Tipo_Funcao, Cargo = :Cargo, Cpf = :Cpf, "
            "Sit_Desativado = :Sit_Desativado, Sit_Qorda = :Sit_Qorda, updated_on = :updated_on, "
            "Qorda_Pass = '', Senha_Hash = :Senha_Hash, email = :email"),
        {{QStringLiteral("empresa_id"), inteiro("empresa_id")},
         {QStringLiteral("funcionario_id"), inteiro("funcionario_id")},
         {QStringLiteral("funcionario_uuid"), texto("funcionario_uuid")},
         {QStringLiteral("Nome"), texto("Nome")},
         {QStringLiteral("Apelido"), texto("Apelido")},
         {QStringLiteral("Cidade"), texto("Cidade")},
         {QStringLiteral("UF"), texto("Uf")},
         {QStringLiteral("Cep"), texto("Cep")},
         {QStringLiteral("Fone"), texto("Fone")},
         {QStringLiteral("Celular"), texto("Celular")},
         {QStringLiteral("Tipo_Funcao"), texto("Tipo_Funcao")},
         {QStringLiteral("Cargo"), texto("Cargo")},
         {QStringLiteral("Cpf"), texto("Cpf")},
         {QStringLiteral("Sit_Desativado"), inteiro("Sit_Desativado")},
         {QStringLiteral("Sit_Qorda"), inteiro("Sit_Qorda")},
         {QStringLiteral("updated_on"), DateTimeOrNull(remoto.asDateTime(linha, QStringLiteral("updated_on")))},
         {QStringLiteral("Senha_Hash"), remoto.asString(linha, QStringLiteral("Senha"))},
         {QStringLiteral("email"), texto("email")}});
}

} // namespace

bool TFuncionarioModel::SincronizarFuncionarios(int EmpresaID, const QDateTime& LastMod,
                                                const TNotificaCallback& Notifica)
{
    try {
        // Strict "updated_on >" means a row stamped exactly at the mark is not fetched again. An
        // unset mark becomes ZeroDateTime, so a first run fetches every employee.
        const TMemTable remoto = dm->conexao_Remota.query(
            QStringLiteral("SELECT empresa_id, funcionario_id, funcionario_uuid, Nome, Apelido, Cidade, Uf, Cep, Fone, "
                           "Celular, Tipo_Funcao, Cargo, Cpf, Sit_Desativado, Sit_Qorda, updated_on, "
                           // Only a digest is fetched: a password the server still keeps in clear never
                           // crosses the network, and its employee cannot log in on the device until the
                           // server's passwords are converted.
                           "CASE WHEN Qorda_Pass LIKE 'pbkdf2-sha256$%' THEN Qorda_Pass END AS Senha, "
                           "COALESCE(Qorda_Pass, '') <> '' AND Qorda_Pass NOT LIKE 'pbkdf2-sha256$%' "
                           "AS Senha_Sem_Protecao, email FROM funcionario "
                           "WHERE empresa_id = :empresa_id AND updated_on > :updated_on"),
            {{QStringLiteral("empresa_id"), EmpresaID},
             {QStringLiteral("updated_on"), IsDateTimeSet(LastMod) ? LastMod : ZeroDateTime()}});
        // Nothing changed: true, with no progress notice.
        const int total = remoto.rowCount();
        if (total == 0)
            return true;
        int semProtecao = 0;
        for (int linha = 0; linha < total; ++linha) {
            // Progress is 1-based: with 3 rows the notices read 1 of 3, 2 of 3, 3 of 3.
            Notificar(Notifica, QStringLiteral("Baixando funcionário %1 de %2").arg(linha + 1).arg(total),
                      mtInformation);
            // The server sets this flag when the password is non-empty and not a digest. Empty or
            // null passwords are not counted.
            if (remoto.asInteger(linha, QStringLiteral("Senha_Sem_Protecao")) != 0)
                ++semProtecao;
            // Such employees are still stored, but Senha comes back null for them, so their row
            // carries no digest.
            GravarFuncionarioLocal(remoto, linha);
        }
        // One warning after all rows are written, not one per employee.
        if (semProtecao > 0)
            Notificar(Notifica, AvisoSenhasSemProtecao(semProtecao), mtWarning);
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, MensagemErro(QString::fromUtf8(e.what())), mtError);
        return false;
    }
}

namespace {

// The first employee with this e-mail whose stored digest Confere accepts decides; Recusa is said
// when none does.
bool ValidarCandidatos(const QString& Email, const std::function<bool(const QString&, const QString&)>& Confere,
                       const QString& Recusa, int& Codigo, QString& Nome, QString& Cargo, QString& Funcionario_uuid,
                       const TNotificaCallback& Notifica)
{
    // Outputs are cleared first, so every false return leaves them empty.
    Codigo = 0;
    Nome.clear();
    Cargo.clear();
    Funcionario_uuid.clear();
    try {
        const TMemTable candidatos = dm->conexao.query(
            QStringLiteral(
                "SELECT empresa_id, funcionario_id, funcionario_uuid, Nome, Sit_Desativado, Sit_Qorda, Cargo, "
                "Senha_Hash FROM funcionario WHERE email = :email "),
            {{QStringLiteral("email"), AparaTexto(Email)}});
        int linha = -1;
        // Several employees may share an e-mail; the first row, in the order the query returns
        // them, that the checker accepts is used.
        for (int l = 0; l < candidatos.rowCount() && linha < 0; ++l) {
            if (Confere(candidatos.asString(l, QStringLiteral("funcionario_uuid")),
                        candidatos.asString(l, QStringLiteral("Senha_Hash"))))
                linha = l;
        }
        // The same refusal is given whether the e-mail is unknown or the credential is wrong.
        if (linha < 0) {
            Notificar(Notifica, Recusa, mtWarning);
            return false;
        }
        // The access and blocked checks run only after a credential has matched. Sit_Qorda 0 means
        // no access; only the value 1 in Sit_Desativado blocks.
        if (candidatos.asInteger(linha, QStringLiteral("Sit_Qorda")) == 0) {
            Notificar(Notifica, QStringLiteral("Usuario sem premissão de acesso!"), mtWarning);
            return false;
        }
        if (candidatos.asInteger(linha, QStringLiteral("Sit_Desativado")) == 1) {
            Notificar(Notifica, QStringLiteral("Usuario esta bloqueado!"), mtWarning);
            return false;
        }
        // Outputs are filled only once every check has passed.
        Cargo = candidatos.asString(linha, QStringLiteral("Cargo"));
        Codigo = candidatos.asInteger(linha, QStringLiteral("funcionario_id"));
        Nome = candidatos.asString(linha, QStringLiteral("Nome"));
        Funcionario_uuid = candidatos.asString(linha, QStringLiteral("funcionario_uuid"));
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, MensagemErro(QString::fromUtf8(e.what())), mtError);
        return false;
    }
}

} // namespace

bool TFuncionarioModel::ValidarLogin(const QString& Email, const QString& Senha, int& Codigo, QString& Nome,
                                     QString& Cargo, QString& Funcionario_uuid, const TNotificaCallback& Notifica)
{
    // The password is trimmed the same way as the e-mail, so spaces typed around it are ignored.
    const QString senha = AparaTexto(Senha);
    // The password check ignores the uuid and depends only on the stored digest.
    return ValidarCandidatos(
        Email, [&senha](const QString&, const QString& Digesto) { return SenhaProtegida::Confere(senha, Digesto); },
        QStringLiteral("Usuario ou senha inválidos!"), Codigo, Nome, Cargo, Funcionario_uuid, Notifica);
}

bool TFuncionarioModel::ValidarLoginLembrado(const QString& Email, const LembreteLogin::TLembrete& Lembrete,
                                             int& Codigo, QString& Nome, QString& Cargo, QString& Funcionario_uuid,
                                             const TNotificaCallback& Notifica)
{
    return ValidarCandidatos(
        Email,
        [&Lembrete](const QString& Uuid, const QString& Digesto) {
            // The token is checked against both the uuid and the current digest, so a digest
            // changed by a later download makes the remembered login fail with its own message.
            return LembreteLogin::Confere(Lembrete, Uuid, Digesto);
        },
        QStringLiteral("A senha lembrada neste aparelho não vale mais. Digite a sua senha."), Codigo, Nome, Cargo,
        Funcionario_uuid, Notifica);
}
