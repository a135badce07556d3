/*
 * Downloads the company's checklist templates, template items and custom fields into local tables
 * of the same names, and lists the active templates. Tabelas describes each table once. Baixar
 * turns that description into a TBaixaTabela for BaixarTabela: a SELECT of the listed columns, an
 * upsert keyed by id, and progress and label texts. Sincronizar goes through the tables in list
 * order and stops at the first failure, so templates are written before their items.
 */
#include "models/ChecklistModelosModel.h"

#include "db/Tdm.h"
#include "sync/BaixaSinc.h"

#include <QStringList>

namespace {

// One of the company's tables as the device copies it: the server's columns of the same names, keyed
// by the server's id. A template comes before its items (the local foreign key).
struct TTabelaDaEmpresa {
    QString Nome;
    // Each name serves for the SELECT, the INSERT column list, the named parameter and the value
    // read from the row, so it must exist both on the server and on the device.
    QStringList Colunas;
    QString ColunaNome; // what names a row for the technician
    QString Rotulo;     // "Modelo de checklist «%1»"
};

// A function-local static, built on first use and kept for the life of the program, which the
// lambdas in Baixar depend on.
const QList<TTabelaDaEmpresa>& Tabelas()
{
    static const QList<TTabelaDaEmpresa> tabelas{
        {QStringLiteral("checklist_modelo"),
         {QStringLiteral("id"), QStringLiteral("empresa_id"), QStringLiteral("nome"), QStringLiteral("ativo"),
          QStringLiteral("created_on"), QStringLiteral("updated_on")},
         QStringLiteral("nome"),
         QStringLiteral("Modelo de checklist «%1»")},
        {QStringLiteral("checklist_itens"),
         {QStringLiteral("id"), QStringLiteral("modelo_id"), QStringLiteral("posicao"), QStringLiteral("descricao"),
          QStringLiteral("tipo"), QStringLiteral("opcoes"), QStringLiteral("obrigatorio"), QStringLiteral("ativo"),
          QStringLiteral("created_on"), QStringLiteral("updated_on")},
         QStringLiteral("descricao"),
         QStringLiteral("Item de checklist «%1»")},
        {QStringLiteral("campos_personalizados"),
         {QStringLiteral("id"), QStringLiteral("empresa_id"), QStringLiteral("nome"), QStringLiteral("tipo"),
          QStringLiteral("opcoes"), QStringLiteral("obrigatorio"), QStringLiteral("posicao"), QStringLiteral("ativo"),
          QStringLiteral("updated_on")},
         QStringLiteral("nome"),
         QStringLiteral("Campo personalizado «%1»")},
    };
    return tabelas;
}

// For checklist_modelo this yields "INSERT INTO checklist_modelo (id, empresa_id, ...) VALUES
// (:id, :empresa_id, ...) ON CONFLICT(id) DO UPDATE SET empresa_id = excluded.empresa_id, ...". Id
// is left out of SET because it is the conflict key.
QString Upsert(const TTabelaDaEmpresa& T)
{
    QStringList valores;
    QStringList atribuicoes;
    for (const QString& c : T.Colunas) {
        valores << QStringLiteral(":") + c;
        if (c != QLatin1String("id"))
            atribuicoes << QStringLiteral("%1 = excluded.%1").arg(c);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT(id) DO UPDATE SET %4")
        .arg(T.Nome, T.Colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")),
             atribuicoes.join(QStringLiteral(", ")));
}

bool Baixar(const TTabelaDaEmpresa& T, int EmpresaID, const QDateTime& Marca, const TNotificaCallback& Notifica)
{
    // The base SELECT ends in a dangling "AND ", so it is valid SQL only once BaixarTabela appends
    // one of the conditions that follow it.
    TBaixaTabela baixa{T.Nome,
                       TTipoRegistroSinc::Modelo,
                       QString(),
                       QStringLiteral("SELECT %1 FROM %2 WHERE empresa_id = :empresa_id AND ")
                           .arg(T.Colunas.join(QStringLiteral(", ")), T.Nome),
                       QStringLiteral("updated_on > :marca"),
                       QStringLiteral("id = :uuid AND updated_on <= :marca"),
                       {{QStringLiteral("empresa_id"), EmpresaID}, {QStringLiteral("marca"), Marca}},
                       QStringLiteral("id")};
    // The lambdas capture T by reference; T refers into the static list from Tabelas, so it
    // outlives the download.
    baixa.Progresso = [&T](const TMemTable& t, int i, int) {
        return QStringLiteral("Recebendo ") + T.Rotulo.arg(t.asString(i, T.ColunaNome));
    };
    baixa.Rotulo = [&T](const TMemTable& t, int i) { return T.Rotulo.arg(t.asString(i, T.ColunaNome).trimmed()); };
    const QString upsert = Upsert(T);
    // The statement text is built once per table and captured by value; each row binds every
    // listed column under its own name.
    baixa.Gravar = [&T, upsert](const TMemTable& t, int i) {
        SqlParams params;
        for (const QString& c : T.Colunas)
            params.set(c, t.value(i, c));
        dm->conexao.exec(upsert, params);
    };
    baixa.AvisarFalhaDaConsulta = true;
    return BaixarTabela(baixa, Notifica);
}

} // namespace

bool TChecklistModelosModel::Sincronizar(int EmpresaID, const QDateTime& Marca, const TNotificaCallback& Notifica)
{
    // A failing table leaves the tables before it already written.
    for (const TTabelaDaEmpresa& t : Tabelas())
        if (!Baixar(t, EmpresaID, Marca, Notifica))
            return false;
    return true;
}

QList<TModeloChecklist> TChecklistModelosModel::ModelosAtivos(int EmpresaID)
{
    // Any nonzero ativo counts as active.
    const TMemTable t = dm->conexao.query(
        QStringLiteral("SELECT id, nome FROM checklist_modelo WHERE empresa_id = :empresa AND ativo <> 0 ORDER BY nome"),
        {{QStringLiteral("empresa"), EmpresaID}});
    QList<TModeloChecklist> modelos;
    for (int i = 0; i < t.rowCount(); ++i)
        modelos.append({t.asInteger(i, QStringLiteral("id")), t.asString(i, QStringLiteral("nome"))});
    return modelos;
}
