#include "models/FuncionarioModel.h"

#include "db/Tdm.h"

#include <exception>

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

void GravarFuncionarioLocal(const TMemTable& remoto, int linha)
{
    const auto texto = [&](const char* coluna) { return remoto.asString(linha, QString::fromLatin1(coluna)); };
    const auto inteiro = [&](const char* coluna) { return remoto.asInteger(linha, QString::fromLatin1(coluna)); };
    dm->conexao.exec(
        QStringLiteral(
            "INSERT INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, Nome, Apelido, Cidade, UF, Cep, "
            "Fone, Celular, Tipo_Funcao, Cargo, Cpf, Sit_Desativado, Sit_Qorda, updated_on, Qorda_Pass, email) "
            "VALUES (:empresa_id, :funcionario_id, :funcionario_uuid, :Nome, :Apelido, :Cidade, :UF, :Cep, :Fone, "
            ":Celular, :Tipo_Funcao, :Cargo, :Cpf, :Sit_Desativado, :Sit_Qorda, :updated_on, :Senha, :email) "
            "ON CONFLICT(empresa_id, funcionario_id) DO UPDATE SET funcionario_uuid = :funcionario_uuid, "
            "Nome = :Nome, Apelido = :Apelido, Cidade = :Cidade, UF = :UF, Cep = :Cep, Fone = :Fone, "
            "Celular = :Celular, Tipo_Funcao = :Tipo_Funcao, Cargo = :Cargo, Cpf = :Cpf, "
            "Sit_Desativado = :Sit_Desativado, Sit_Qorda = :Sit_Qorda, updated_on = :updated_on, "
            "Qorda_Pass = :Senha, email = :email"),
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
         {QStringLiteral("Senha"), texto("Senha")},
         {QStringLiteral("email"), texto("email")}});
}

} // namespace

bool TFuncionarioModel::SincronizarFuncionarios(int EmpresaID, const QDateTime& LastMod,
                                                const TNotificaCallback& Notifica)
{
    try {
        const TMemTable remoto = dm->conexao_Remota.query(
            QStringLiteral("SELECT empresa_id, funcionario_id, funcionario_uuid, Nome, Apelido, Cidade, Uf, Cep, Fone, "
                           "Celular, Tipo_Funcao, Cargo, Cpf, Sit_Desativado, Sit_Qorda, updated_on, "
                           "Qorda_Pass AS Senha, email FROM funcionario "
                           "WHERE empresa_id = :empresa_id AND updated_on > :updated_on"),
            {{QStringLiteral("empresa_id"), EmpresaID},
             {QStringLiteral("updated_on"), IsDateTimeSet(LastMod) ? LastMod : ZeroDateTime()}});
        const int total = remoto.rowCount();
        for (int linha = 0; linha < total; ++linha) {
            Notificar(Notifica, QStringLiteral("Baixando funcionário %1 de %2").arg(linha + 1).arg(total),
                      mtInformation);
            GravarFuncionarioLocal(remoto, linha);
        }
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, MensagemErro(QString::fromUtf8(e.what())), mtError);
        return false;
    }
}

bool TFuncionarioModel::ValidarLogin(const QString& Email, const QString& Senha, int& Codigo, QString& Nome,
                                     QString& Cargo, QString& Funcionario_uuid, const TNotificaCallback& Notifica)
{
    Codigo = 0;
    Nome.clear();
    Cargo.clear();
    Funcionario_uuid.clear();
    try {
        const TMemTable t = dm->conexao.query(
            QStringLiteral(
                "SELECT empresa_id, funcionario_id, funcionario_uuid, Nome, Sit_Desativado, Sit_Qorda, Cargo "
                "FROM funcionario WHERE email = :email AND Qorda_Pass = :senha "),
            {{QStringLiteral("email"), AparaTexto(Email)}, {QStringLiteral("senha"), AparaTexto(Senha)}});
        if (t.isEmpty()) {
            Notificar(Notifica, QStringLiteral("Usuario ou senha inválidos!"), mtWarning);
            return false;
        }
        if (t.asInteger(0, QStringLiteral("Sit_Qorda")) == 0) {
            Notificar(Notifica, QStringLiteral("Usuario sem premissão de acesso!"), mtWarning);
            return false;
        }
        if (t.asInteger(0, QStringLiteral("Sit_Desativado")) == 1) {
            Notificar(Notifica, QStringLiteral("Usuario esta bloqueado!"), mtWarning);
            return false;
        }
        Cargo = t.asString(0, QStringLiteral("Cargo"));
        Codigo = t.asInteger(0, QStringLiteral("funcionario_id"));
        Nome = t.asString(0, QStringLiteral("Nome"));
        Funcionario_uuid = t.asString(0, QStringLiteral("funcionario_uuid"));
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, MensagemErro(QString::fromUtf8(e.what())), mtError);
        return false;
    }
}
