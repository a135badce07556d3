#include "models/FuncionarioModel.h"

#include "db/Tdm.h"
#include "db/SenhaProtegida.h"

#include <QHash>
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

// The password digest each downloaded row is stored with. A row the device already holds with the
// same server time keeps its digest; only new and changed rows are hashed, on the thread pool, since
// each digest is deliberately slow.
QStringList DigestosDasSenhas(int EmpresaID, const TMemTable& remoto)
{
    const TMemTable locais = dm->conexao.query(
        QStringLiteral("SELECT funcionario_id, updated_on, Senha_Hash FROM funcionario WHERE empresa_id = :empresa_id"),
        {{QStringLiteral("empresa_id"), EmpresaID}});
    QHash<int, int> linhaLocal;
    for (int l = 0; l < locais.rowCount(); ++l)
        linhaLocal.insert(locais.asInteger(l, QStringLiteral("funcionario_id")), l);

    QStringList digestos;
    QList<int> aCalcular;
    QStringList senhas;
    for (int linha = 0; linha < remoto.rowCount(); ++linha) {
        const int l = linhaLocal.value(remoto.asInteger(linha, QStringLiteral("funcionario_id")), -1);
        const QString guardado = l < 0 ? QString() : locais.asString(l, QStringLiteral("Senha_Hash"));
        const bool igual = l >= 0 && !guardado.isEmpty() &&
                           locais.asDateTime(l, QStringLiteral("updated_on")) ==
                               remoto.asDateTime(linha, QStringLiteral("updated_on"));
        digestos << (igual ? guardado : QString());
        if (!igual) {
            aCalcular << linha;
            senhas << remoto.asString(linha, QStringLiteral("Senha"));
        }
    }
    const QStringList novos = SenhaProtegida::GerarVarias(senhas);
    for (qsizetype i = 0; i < aCalcular.size(); ++i)
        digestos[aCalcular.at(i)] = novos.at(i);
    return digestos;
}

// The clear password never reaches the file: Qorda_Pass stays empty, Senha_Hash holds its digest.
void GravarFuncionarioLocal(const TMemTable& remoto, int linha, const QString& digesto)
{
    const auto texto = [&](const char* coluna) { return remoto.asString(linha, QString::fromLatin1(coluna)); };
    const auto inteiro = [&](const char* coluna) { return remoto.asInteger(linha, QString::fromLatin1(coluna)); };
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
         {QStringLiteral("Senha_Hash"), digesto},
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
        if (total == 0)
            return true;
        const QStringList digestos = DigestosDasSenhas(EmpresaID, remoto);
        for (int linha = 0; linha < total; ++linha) {
            Notificar(Notifica, QStringLiteral("Baixando funcionário %1 de %2").arg(linha + 1).arg(total),
                      mtInformation);
            GravarFuncionarioLocal(remoto, linha, digestos.at(linha));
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
        const TMemTable candidatos = dm->conexao.query(
            QStringLiteral(
                "SELECT empresa_id, funcionario_id, funcionario_uuid, Nome, Sit_Desativado, Sit_Qorda, Cargo, "
                "Senha_Hash FROM funcionario WHERE email = :email "),
            {{QStringLiteral("email"), AparaTexto(Email)}});
        // The first employee with this e-mail whose digest the typed password matches decides.
        const QString senha = AparaTexto(Senha);
        int linha = -1;
        for (int l = 0; l < candidatos.rowCount() && linha < 0; ++l) {
            if (SenhaProtegida::Confere(senha, candidatos.asString(l, QStringLiteral("Senha_Hash"))))
                linha = l;
        }
        if (linha < 0) {
            Notificar(Notifica, QStringLiteral("Usuario ou senha inválidos!"), mtWarning);
            return false;
        }
        if (candidatos.asInteger(linha, QStringLiteral("Sit_Qorda")) == 0) {
            Notificar(Notifica, QStringLiteral("Usuario sem premissão de acesso!"), mtWarning);
            return false;
        }
        if (candidatos.asInteger(linha, QStringLiteral("Sit_Desativado")) == 1) {
            Notificar(Notifica, QStringLiteral("Usuario esta bloqueado!"), mtWarning);
            return false;
        }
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
