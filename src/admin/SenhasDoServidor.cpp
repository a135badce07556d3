/*
 * Changes funcionario.Qorda_Pass on the central server. Converter reads every row and sorts the
 * values into empty, already digested and clear. It computes all digests before opening a
 * transaction, then updates each clear row only while it still holds the value read. Definir first
 * checks the new password with ProblemaDaSenha, then finds exactly one employee by
 * funcionario_uuid or by CNPJ and e-mail, and writes its digest.
 */
#include "SenhasDoServidor.h"

#include "db/SenhaProtegida.h"
#include "models/ValidaCNPJ.h"

#include <QStringList>

namespace SenhasDoServidor {

TConversao Converter(TMySqlConnection& Conexao, QTextStream& Saida)
{
    TConversao r;
    const TMemTable todas =
        Conexao.query(QStringLiteral("SELECT empresa_id, funcionario_id, Qorda_Pass FROM funcionario"));
    // linhas and claras grow together, and digestos.at(i) is written to row linhas.at(i), so the
    // three lists share one index.
    QList<int> linhas;
    QStringList claras;
    for (int l = 0; l < todas.rowCount(); ++l) {
        const QString senha = todas.asString(l, QStringLiteral("Qorda_Pass"));
        if (senha.isEmpty())
            ++r.Vazias;
        else if (SenhaProtegida::EhDigesto(senha))
            ++r.JaProtegidas;
        else {
            linhas << l;
            claras << senha;
        }
    }
    // With no clear password, no digest is computed and no transaction is opened.
    if (claras.isEmpty())
        return r;

    Saida << QStringLiteral("Calculando %1 resumo(s) de senha...").arg(claras.size()) << Qt::endl;
    const QStringList digestos = SenhaProtegida::GerarVarias(claras);

    Conexao.exec(QStringLiteral("START TRANSACTION"));
    try {
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const int l = linhas.at(i);
            // Compared byte for byte: the column's collation would take "Abc" and "abc " as equal.
            const qint64 trocada =
                Conexao.exec(QStringLiteral("UPDATE funcionario SET Qorda_Pass = :digesto WHERE empresa_id = :empresa "
                                            "AND funcionario_id = :funcionario "
                                            "AND CAST(Qorda_Pass AS BINARY) = CAST(:antiga AS BINARY)"),
                             {{QStringLiteral("digesto"), digestos.at(i)},
                              {QStringLiteral("empresa"), todas.asInteger(l, QStringLiteral("empresa_id"))},
                              {QStringLiteral("funcionario"), todas.asInteger(l, QStringLiteral("funcionario_id"))},
                              {QStringLiteral("antiga"), claras.at(i)}});
            // One row affected means the row still held the clear value read earlier. Zero means
            // it changed or went away after the SELECT, and it is left for a later run.
            if (trocada == 1)
                ++r.Convertidas;
            else
                ++r.AlteradasNoMeio;
        }
        Conexao.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        // Any exception undoes every update of this run before it is rethrown to the caller.
        Conexao.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    return r;
}

QString ProblemaDaSenha(const QString& Senha)
{
    if (Senha.isEmpty())
        return QStringLiteral("A senha não pode ficar vazia.");
    // The app trims the typed password and turns A-Z into a-z before checking it.
    if (Senha.front().unicode() <= ' ' || Senha.back().unicode() <= ' ')
        return QStringLiteral("A senha não pode começar nem terminar com espaço: o aplicativo os descarta ao "
                              "conferir a senha digitada.");
    // Only ASCII A-Z is refused; an accented capital such as É passes.
    for (const QChar c : Senha) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            return QStringLiteral("A senha não pode ter letras maiúsculas: o aplicativo confere a senha digitada "
                                  "em minúsculas.");
    }
    return QString();
}

bool Definir(TMySqlConnection& Conexao, const TFuncionarioAlvo& Alvo, const QString& Senha, QString& Mensagem)
{
    Mensagem = ProblemaDaSenha(Senha);
    if (!Mensagem.isEmpty())
        return false;
    QString consulta;
    SqlParams params;
    // Without a uuid, the CNPJ is upper-cased and passed through LimparCNPJ, and the e-mail is
    // trimmed and lower-cased, before the comparison.
    if (Alvo.Uuid.isEmpty()) {
        consulta = QStringLiteral("SELECT f.empresa_id, f.funcionario_id, f.Nome FROM funcionario f "
                                  "JOIN empresas e ON e.empresa_id = f.empresa_id "
                                  "WHERE e.cnpj = :cnpj AND f.email = :email");
        params.set(QStringLiteral("cnpj"), LimparCNPJ(Alvo.Cnpj.toUpper()));
        params.set(QStringLiteral("email"), Alvo.Email.trimmed().toLower());
    } else {
        consulta = QStringLiteral("SELECT empresa_id, funcionario_id, Nome FROM funcionario "
                                  "WHERE funcionario_uuid = :uuid");
        params.set(QStringLiteral("uuid"), Alvo.Uuid.trimmed());
    }
    const TMemTable achados = Conexao.query(consulta, params);
    // The message names the target as typed, not as normalised.
    const QString quem = Alvo.Uuid.isEmpty()
                             ? QStringLiteral("com o e-mail %1 na empresa de CNPJ %2").arg(Alvo.Email, Alvo.Cnpj)
                             : QStringLiteral("com o funcionario_uuid %1").arg(Alvo.Uuid);
    if (achados.rowCount() == 0) {
        Mensagem = QStringLiteral("Nenhum funcionário %1.").arg(quem);
        return false;
    }
    // Two or more matches, such as one e-mail shared inside a company, change nothing.
    if (achados.rowCount() > 1) {
        Mensagem = QStringLiteral("Há %1 funcionários %2: indique qual pelo funcionario_uuid (--uuid).")
                       .arg(achados.rowCount())
                       .arg(quem);
        return false;
    }
    // No check on the old value: any current Qorda_Pass, clear or digest, is overwritten.
    Conexao.exec(QStringLiteral("UPDATE funcionario SET Qorda_Pass = :digesto "
                                "WHERE empresa_id = :empresa AND funcionario_id = :funcionario"),
                 {{QStringLiteral("digesto"), SenhaProtegida::Gerar(Senha)},
                  {QStringLiteral("empresa"), achados.asInteger(0, QStringLiteral("empresa_id"))},
                  {QStringLiteral("funcionario"), achados.asInteger(0, QStringLiteral("funcionario_id"))}});
    Mensagem = QStringLiteral("Senha de %1 definida.").arg(achados.asString(0, QStringLiteral("Nome")));
    return true;
}

} // namespace SenhasDoServidor
