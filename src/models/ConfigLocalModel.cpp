/*
 * Keeps the device's config_local row: the company and CNPJ, the last-sync mark of each entity,
 * and the remembered login. Marks live in config_local columns, except the order mark, which
 * belongs to each technician in funcionario.lastMod_ordem_servico. A technician with no order mark
 * takes over the device-wide one once, and that device mark is then zeroed. Entity keys resolve
 * case-insensitively through ColunaDaMarca, and an unknown key has no mark at all.
 */
#include "models/ConfigLocalModel.h"

#include "db/Tdm.h"

#include <exception>

namespace {

// Mark columns by entity key; the column name is the only text spliced into these statements.
QString ColunaDaMarca(const QString& Tabela)
{
    // Lower-cased, so "Clientes" and "clientes" name the same column. An unknown key gives an
    // empty name, which callers treat as having no mark.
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
    if (key == QLatin1String("checklists"))
        return QStringLiteral("LastMod_Checklists");
    return QString();
}

// Only orders keep a mark per technician.
bool MarcaPorTecnico(const QString& Tabela)
{
    return Tabela.toLower() == QLatin1String("ordens");
}

} // namespace

// After the company row is upserted, every device mark is zeroed and every technician's order mark
// is set to NULL. Each technician then takes over the zeroed device mark, so the next run fetches
// everything again.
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
    for (const char* key : {"clientes", "funcionario", "ordens", "agendas", "produto_servico", "checklists"})
        AtualizarUltimaSync(QString::fromLatin1(key), ZeroDateTime());
    dm->conexao.exec(QStringLiteral("UPDATE funcionario SET lastMod_ordem_servico = NULL"));
    return true;
}

// The UPDATE has no WHERE, so it sets the column on every config_local row. An invalid date is
// stored as ZeroDateTime. An unknown key writes nothing and returns false.
bool TConfigLocalModel::AtualizarUltimaSync(const QString& Tabela, const QDateTime& DataSync)
{
    const QString column = ColunaDaMarca(Tabela);
    if (column.isEmpty())
        return false;
    dm->conexao.exec(QStringLiteral("UPDATE config_local SET %1 = :DataSync").arg(column),
                     {{QStringLiteral("DataSync"), DataSync.isValid() ? DataSync : ZeroDateTime()}});
    return true;
}

// Reads the first row. If there is no row or the key is unknown, it returns ZeroDateTime.
QDateTime TConfigLocalModel::ObterUltimaSync(const QString& Tabela)
{
    const QString column = ColunaDaMarca(Tabela);
    if (column.isEmpty())
        return ZeroDateTime();
    const TMemTable t =
        dm->conexao.query(QStringLiteral("SELECT ") + column + QStringLiteral(" as DataSync FROM config_local LIMIT 1"));
    return t.isEmpty() ? ZeroDateTime() : t.asDateTime(0, QStringLiteral("DataSync"));
}

// For orders, the technician first takes over the device mark if theirs is NULL. A technician the
// device does not know yields no row and reads as zero.
QDateTime TConfigLocalModel::ObterUltimaSync(const QString& Tabela, const QString& Funcionario_uuid)
{
    if (!MarcaPorTecnico(Tabela))
        return ObterUltimaSync(Tabela);
    AssumirMarcaDoDispositivo(Funcionario_uuid);
    const TMemTable t = dm->conexao.query(
        QStringLiteral("SELECT lastMod_ordem_servico AS DataSync FROM funcionario WHERE funcionario_uuid = :tecnico"),
        {{QStringLiteral("tecnico"), Funcionario_uuid}});
    return t.isEmpty() ? ZeroDateTime() : t.asDateTime(0, QStringLiteral("DataSync"));
}

bool TConfigLocalModel::AtualizarUltimaSync(const QString& Tabela, const QString& Funcionario_uuid,
                                            const QDateTime& DataSync)
{
    if (!MarcaPorTecnico(Tabela))
        return AtualizarUltimaSync(Tabela, DataSync);
    // A technician the device does not know keeps no mark: each run then fetches all their orders.
    dm->conexao.exec(
        QStringLiteral("UPDATE funcionario SET lastMod_ordem_servico = :DataSync WHERE funcionario_uuid = :tecnico"),
        {{QStringLiteral("DataSync"), DataSync.isValid() ? DataSync : ZeroDateTime()},
         {QStringLiteral("tecnico"), Funcionario_uuid}});
    return true;
}

// Copies the device's order mark only into a technician whose own mark is NULL.
bool TConfigLocalModel::AssumirMarcaDoDispositivo(const QString& Funcionario_uuid)
{
    try {
        const qint64 assumidas = dm->conexao.exec(
            QStringLiteral("UPDATE funcionario SET lastMod_ordem_servico = (SELECT lastMod_ordem_servico FROM "
                           "config_local LIMIT 1) WHERE funcionario_uuid = :tecnico AND lastMod_ordem_servico IS NULL"),
            {{QStringLiteral("tecnico"), Funcionario_uuid}});
        // Once any technician has taken the device mark, it is zeroed. A second technician
        // therefore starts from zero and does not inherit the first one's progress.
        if (assumidas > 0)
            AtualizarUltimaSync(QStringLiteral("ordens"), ZeroDateTime());
        return true;
    } catch (const std::exception&) {
        // Taken at the next login or run instead; until then the technician's mark reads as zero.
        return false;
    }
}

bool TConfigLocalModel::AtualizarLembreteLogin(bool Lembrar, const QString& Email, const QString& Funcionario_uuid)
{
    try {
        // A fresh token at each remembered login; none when the user did not ask to be remembered.
        LembreteLogin::TLembrete lembrete;
        if (Lembrar)
            lembrete = LembreteLogin::Novo(
                Funcionario_uuid,
                dm->conexao
                    .scalar(QStringLiteral("SELECT Senha_Hash FROM funcionario WHERE funcionario_uuid = :uuid"),
                            {{QStringLiteral("uuid"), Funcionario_uuid}})
                    .toString());
        // No WHERE, so every config_local row is overwritten. When Lembrar is false, a default
        // TLembrete is stored.
        dm->conexao.exec(QStringLiteral("UPDATE config_local SET LembSenha = :Lembrar, Email_Arm = :Email, "
                                        "Token_Lembrete = :Token, Selo_Lembrete = :Selo"),
                         {{QStringLiteral("Lembrar"), Lembrar ? QStringLiteral("S") : QStringLiteral("N")},
                          {QStringLiteral("Email"), Email},
                          {QStringLiteral("Token"), lembrete.Token},
                          {QStringLiteral("Selo"), lembrete.Selo}});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TConfigLocalModel::ObterLembreteLogin(QString& Email, bool& Lembrar, LembreteLogin::TLembrete& Lembrete)
{
    // The outputs are cleared first, so a missing row leaves them empty and returns false.
    Email.clear();
    Lembrar = false;
    Lembrete = {};
    const TMemTable t = dm->conexao.query(
        QStringLiteral("SELECT Email_Arm, LembSenha, Token_Lembrete, Selo_Lembrete FROM config_local LIMIT 1"));
    if (t.isEmpty())
        return false;
    Email = t.asString(0, QStringLiteral("Email_Arm"));
    // Only "S" counts as remembered, and the token and seal are read only then.
    Lembrar = t.asString(0, QStringLiteral("LembSenha")) == QLatin1String("S");
    if (Lembrar)
        Lembrete = {t.asString(0, QStringLiteral("Token_Lembrete")), t.asString(0, QStringLiteral("Selo_Lembrete"))};
    return true;
}

// Deletes the whole row, so every mark reads as zero afterwards and the remembered login is gone.
bool TConfigLocalModel::LimparConfiguracaoLocal()
{
    try {
        dm->conexao.exec(QStringLiteral("DELETE FROM config_local"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
