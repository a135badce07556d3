/*
 * Looks up the company by CNPJ on the server, copies that row into the device's empresas table,
 * reads it back, and empties the local database. All work goes through the shared dm object:
 * conexao_Remota for the central database, conexao for the device. SalvarEmpresaLocal takes a
 * table in the shape ObterEmpresaServidor fills. The first three methods catch exceptions, report
 * them through Notifica as error messages and return false. ObterEmpresaLocal catches nothing, so
 * a failing local query reaches its caller.
 */
#include "models/EmpresaModel.h"

#include "db/Tdm.h"

#include <exception>

namespace {

// The exception text is decoded as UTF-8, so accented characters in a driver or server message
// survive into the notice.
QString TextoErro(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// This order never trips a local key: each child row is deleted before its parent or goes with
// the parent's cascade.
const char* const kTabelasLocais[] = {"campos_personalizados", "checklist_itens",    "checklist_modelo",
                                      "checklist_resposta",    "clientes",           "empresas",
                                      "funcionario",           "ordem_campos_valor", "ordem_servico_anexos",
                                      "ordem_servico_itens",   "produto_servico",    "ordem_servico",
                                      "config_local"};

} // namespace

bool TEmpresaModel::ObterEmpresaServidor(const QString& CNPJ, TMemTable& EmpresaDS, const TNotificaCallback& Notifica)
{
    // Cleared first so that a query that throws leaves the caller with an empty table rather than
    // what it held before.
    EmpresaDS.clear();
    try {
        EmpresaDS = dm->conexao_Remota.query(QStringLiteral("SELECT * FROM empresas WHERE cnpj = :cnpj"),
                                             {{QStringLiteral("cnpj"), CNPJ}});
    } catch (const std::exception& e) {
        Notificar(Notifica, MensagemErro(TextoErro(e)), mtError);
        return false;
    }
    // An unknown CNPJ is reported as a warning, not an error, so the caller can tell it from a
    // server failure by the notice's kind.
    if (EmpresaDS.isEmpty()) {
        EmpresaDS.clear();
        Notificar(Notifica, QStringLiteral("Empresa não localizada!"), mtWarning);
        return false;
    }
    return true;
}

bool TEmpresaModel::SalvarEmpresaLocal(const TMemTable& EmpresaDS, const TNotificaCallback& Notifica)
{
    // Empty input returns false without a notice and without touching the local row.
    if (EmpresaDS.isEmpty())
        return false;
    // Every helper reads row 0 only; any further rows of EmpresaDS are ignored.
    const auto texto = [&EmpresaDS](const char* coluna) { return EmpresaDS.asString(0, QString::fromLatin1(coluna)); };
    const auto inteiro = [&EmpresaDS](const char* coluna) {
        return EmpresaDS.asInteger(0, QString::fromLatin1(coluna));
    };
    const auto dataHora = [&EmpresaDS](const char* coluna) {
        return DateTimeOrNull(EmpresaDS.asDateTime(0, QString::fromLatin1(coluna)));
    };
    try {
        // The DELETE and the INSERT run as separate statements. If the INSERT throws, the old row
        // is already gone and the caller gets false with an empty empresas table.
        dm->conexao.exec(QStringLiteral("DELETE FROM empresas"));
        dm->conexao.exec(
            QStringLiteral(
                "INSERT INTO empresas (empresa_id, cnpj, nomefantasia, razaosocial, endereco, end_numero, complemento, "
                "bairro, fone, cidade, uf, cep, ie, ativo_qd, ativo_zap, created_on, updated_on) "
                "VALUES (:empresa_id, :cnpj, :nomefantasia, :razaosocial, :endereco, :end_numero, :complemento, "
                ":bairro, :fone, :cidade, :uf, :cep, :ie, :ativo_qd, :ativo_zap, :created_on, :updated_on);"),
            {{QStringLiteral("empresa_id"), inteiro("empresa_id")},
             {QStringLiteral("cnpj"), texto("cnpj")},
             {QStringLiteral("nomefantasia"), texto("nomefantasia")},
             {QStringLiteral("razaosocial"), texto("razaosocial")},
             {QStringLiteral("endereco"), texto("endereco")},
             {QStringLiteral("end_numero"), texto("end_numero")},
             {QStringLiteral("complemento"), texto("complemento")},
             {QStringLiteral("bairro"), texto("bairro")},
             {QStringLiteral("fone"), texto("fone")},
             {QStringLiteral("cidade"), texto("cidade")},
             {QStringLiteral("uf"), texto("uf")},
             {QStringLiteral("cep"), texto("cep")},
             {QStringLiteral("ie"), texto("ie")},
             {QStringLiteral("ativo_qd"), inteiro("ativo_qd")},
             {QStringLiteral("ativo_zap"), inteiro("ativo_zap")},
             {QStringLiteral("created_on"), dataHora("created_on")},
             {QStringLiteral("updated_on"), dataHora("updated_on")}});
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, MensagemErro(TextoErro(e)), mtError);
        return false;
    }
}

bool TEmpresaModel::LimparDadosLocais(const TNotificaCallback& Notifica)
{
    // Tables are emptied one by one in list order. A failure stops the loop, leaving earlier
    // tables empty and later ones untouched, and the notice names the table that failed.
    for (const char* tabela : kTabelasLocais) {
        const QString nome = QString::fromLatin1(tabela);
        try {
            dm->conexao.exec(QStringLiteral("DELETE FROM ") + nome);
        } catch (const std::exception& e) {
            Notificar(Notifica,
                      QStringLiteral("Erro ao tentar limpar tabela: ") + nome + QStringLiteral("\r\n") + TextoErro(e),
                      mtError);
            return false;
        }
    }
    try {
        dm->conexao.exec(QStringLiteral("DELETE FROM empresas"));
    } catch (const std::exception& e) {
        Notificar(Notifica, QStringLiteral("Erro ao tentar limpar tabela: empresas \r\n") + TextoErro(e), mtError);
        return false;
    }
    return true;
}

bool TEmpresaModel::ObterEmpresaLocal(int& Empresa_id, QString& ANome, QString& ACNPJ)
{
    // Outputs are reset before the query, so a false return always leaves them cleared.
    Empresa_id = 0;
    ANome.clear();
    ACNPJ.clear();
    // LIMIT 1 matches the single row SalvarEmpresaLocal leaves after its DELETE. A query failure
    // here is not caught.
    const TMemTable t =
        dm->conexao.query(QStringLiteral("SELECT empresa_id, nomefantasia, cnpj FROM empresas LIMIT 1"));
    if (t.isEmpty())
        return false;
    Empresa_id = t.asInteger(0, QStringLiteral("empresa_id"));
    ANome = t.asString(0, QStringLiteral("nomefantasia"));
    ACNPJ = t.asString(0, QStringLiteral("cnpj"));
    return true;
}
