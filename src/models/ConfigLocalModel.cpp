#include "models/ConfigLocalModel.h"

#include "db/Tdm.h"

namespace {

// Mark columns by entity key; the column name is the only text spliced into these statements.
QString ColunaDaMarca(const QString& Tabela)
{
    const QString key = Tabela.toLower();
    if (key == QLatin1String("clientes"))
        return QStringLiteral("lastMod_Clientes");
    if (key == QLatin1String("funcionario"))
        return QStringLiteral("lastMod_funcionario");
    if (key == QLatin1String("ordens"))
        return QStringLiteral("lastMod_ordem_servico");
    if (key == QLatin1String("agendas"))
        return QStringLiteral("lastMod_Agendas");
    if (key == QLatin1String("produto_servico"))
        return QStringLiteral("LastMod_ProdutoServico");
    return QString();
}

} // namespace

bool TConfigLocalModel::InserirOuAtualizar(int EmpresaID, const QString& CNPJ, const TNotificaCallback& Notifica)
{
    try {
        dm->conexao.exec(QStringLiteral("INSERT INTO config_local (Empresa_id, Cnpj) VALUES (:Empresa_id, :Cnpj) "
                                        "ON CONFLICT(Empresa_id) DO UPDATE SET Cnpj = :Cnpj "),
                         {{QStringLiteral("Empresa_id"), EmpresaID}, {QStringLiteral("Cnpj"), CNPJ}});
    } catch (const std::exception& e) {
        Notificar(Notifica, MensagemErro(QString::fromUtf8(e.what())), mtError);
        return false;
    }
    for (const char* key : {"clientes", "funcionario", "ordens", "agendas", "produto_servico"})
        AtualizarUltimaSync(QString::fromLatin1(key), ZeroDateTime());
    return true;
}

bool TConfigLocalModel::AtualizarUltimaSync(const QString& Tabela, const QDateTime& DataSync)
{
    const QString column = ColunaDaMarca(Tabela);
    if (column.isEmpty())
        return false;
    dm->conexao.exec(QStringLiteral("UPDATE config_local SET %1 = :DataSync").arg(column),
                     {{QStringLiteral("DataSync"), DataSync.isValid() ? DataSync : ZeroDateTime()}});
    return true;
}

QDateTime TConfigLocalModel::ObterUltimaSync(const QString& Tabela)
{
    const QString column = ColunaDaMarca(Tabela);
    if (column.isEmpty())
        return ZeroDateTime();
    const TMemTable t =
        dm->conexao.query(QStringLiteral("SELECT ") + column + QStringLiteral(" as DataSync FROM config_local LIMIT 1"));
    return t.isEmpty() ? ZeroDateTime() : t.asDateTime(0, QStringLiteral("DataSync"));
}

bool TConfigLocalModel::AtualizarLembreteLogin(bool Lembrar, const QString& Email, const QString& Senha)
{
    try {
        // A password the user did not ask to remember is not kept on the device.
        dm->conexao.exec(
            QStringLiteral("UPDATE config_local SET LembSenha = :Lembrar, Email_Arm = :Email, Senha_Arm = :Senha"),
            {{QStringLiteral("Lembrar"), Lembrar ? QStringLiteral("S") : QStringLiteral("N")},
             {QStringLiteral("Email"), Email},
             {QStringLiteral("Senha"), Lembrar ? Senha : QString()}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TConfigLocalModel::ObterLembreteLogin(QString& Email, QString& Senha, bool& Lembrar)
{
    Email.clear();
    Senha.clear();
    Lembrar = false;
    const TMemTable t =
        dm->conexao.query(QStringLiteral("SELECT Email_Arm, Senha_Arm, LembSenha FROM config_local LIMIT 1"));
    if (t.isEmpty())
        return false;
    Email = t.asString(0, QStringLiteral("Email_Arm"));
    Senha = t.asString(0, QStringLiteral("Senha_Arm"));
    Lembrar = t.asString(0, QStringLiteral("LembSenha")) == QLatin1String("S");
    return true;
}

bool TConfigLocalModel::LimparConfiguracaoLocal()
{
    try {
        dm->conexao.exec(QStringLiteral("DELETE FROM config_local"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
