/*
 * Defines the five synchronised tables once each as function-local statics, so every caller shares
 * one description and the pointer lists built from them stay valid. ScriptGatilhosAlteracoes turns
 * those descriptions into SQL. For each table it emits a record-only trigger for each file column,
 * one trigger over the other columns that saves each one's old value, and a delete trigger that
 * drops the row's notes.
 */
#include "db/CamposSincronizados.h"

const TTabelaSincronizada& TabelaOrdens()
{
    // Orders track nine columns, and the Fixos list (empresa_id, tecnico_uuid and so on) gets no
    // trigger, because triggers are built from Campos only.
    static const TTabelaSincronizada t{QStringLiteral("ordem_servico"),
                                       QStringLiteral("ordem_uuid"),
                                       {{QStringLiteral("cliente_uuid"), TTipoCampo::Texto},
                                        {QStringLiteral("status"), TTipoCampo::Texto},
                                        {QStringLiteral("descricao"), TTipoCampo::Texto},
                                        {QStringLiteral("data_inicio"), TTipoCampo::DataHora},
                                        {QStringLiteral("data_concluida"), TTipoCampo::DataHora},
                                        {QStringLiteral("data_cancelada"), TTipoCampo::DataHora},
                                        {QStringLiteral("assinatura_Tec"), TTipoCampo::Bytes},
                                        {QStringLiteral("assinatura_Cli"), TTipoCampo::Bytes},
                                        {QStringLiteral("checklist_modelo_id"), TTipoCampo::Texto}},
                                       {QStringLiteral("empresa_id"), QStringLiteral("id"),
                                        QStringLiteral("tecnico_uuid"), QStringLiteral("created_on"),
                                        QStringLiteral("created_by")}};
    return t;
}

const TTabelaSincronizada& TabelaItens()
{
    // Items belong to an order through ordem_uuid, a fixed column. ChaveNatural is left empty, so
    // records match on item_uuid alone.
    static const TTabelaSincronizada t{
        QStringLiteral("ordem_servico_itens"),
        QStringLiteral("item_uuid"),
        {{QStringLiteral("prodserver_uuid"), TTipoCampo::Texto},
         {QStringLiteral("tipo"), TTipoCampo::Texto},
         {QStringLiteral("descricao"), TTipoCampo::Texto},
         {QStringLiteral("valor_unitario"), TTipoCampo::Numero},
         {QStringLiteral("quantidade"), TTipoCampo::Numero}},
        {QStringLiteral("item"), QStringLiteral("ordem_uuid"), QStringLiteral("created_on")}};
    return t;
}

const TTabelaSincronizada& TabelaAnexos()
{
    // Attachments also use item_uuid as key. arquivo_anexo is the only column in these tables with
    // GuardaBase false, so it gets the record-only trigger below.
    static const TTabelaSincronizada t{
        QStringLiteral("ordem_servico_anexos"),
        QStringLiteral("item_uuid"),
        {{QStringLiteral("tipo"), TTipoCampo::Texto},
         {QStringLiteral("descricao"), TTipoCampo::Texto},
         {QStringLiteral("arquivo_anexo"), TTipoCampo::Bytes, false}},
        {QStringLiteral("item"), QStringLiteral("ordem_uuid"), QStringLiteral("created_on")}};
    return t;
}

const TTabelaSincronizada& TabelaRespostasChecklist()
{
    // The fifth initializer fills ChaveNatural with ordem_uuid and item_id, and only resposta is
    // tracked per column.
    static const TTabelaSincronizada t{QStringLiteral("checklist_resposta"),
                                       QStringLiteral("resposta_uuid"),
                                       {{QStringLiteral("resposta"), TTipoCampo::Texto}},
                                       {QStringLiteral("ordem_uuid"), QStringLiteral("item_id"),
                                        QStringLiteral("created_on")},
                                       {QStringLiteral("ordem_uuid"), QStringLiteral("item_id")}};
    return t;
}

const TTabelaSincronizada& TabelaValoresCampos()
{
    // Built like the checklist answers, with campo_id in place of item_id and valor as the one
    // tracked column.
    static const TTabelaSincronizada t{QStringLiteral("ordem_campos_valor"),
                                       QStringLiteral("valor_uuid"),
                                       {{QStringLiteral("valor"), TTipoCampo::Texto}},
                                       {QStringLiteral("ordem_uuid"), QStringLiteral("campo_id"),
                                        QStringLiteral("created_on")},
                                       {QStringLiteral("ordem_uuid"), QStringLiteral("campo_id")}};
    return t;
}

const QList<const TTabelaSincronizada*>& TabelasFilhasDaOrdem()
{
    // Points at the statics above, which live until program exit, so the list cannot dangle.
    // Orders are left out.
    static const QList<const TTabelaSincronizada*> filhas{&TabelaItens(), &TabelaAnexos(), &TabelaRespostasChecklist(),
                                                          &TabelaValoresCampos()};
    return filhas;
}

const QList<const TTabelaSincronizada*>& TabelasSincronizadas()
{
    // Orders come first, then the children in the same order as TabelasFilhasDaOrdem, and the
    // trigger script follows this order.
    static const QList<const TTabelaSincronizada*> todas{&TabelaOrdens(),        &TabelaItens(),
                                                         &TabelaAnexos(),        &TabelaRespostasChecklist(),
                                                         &TabelaValoresCampos()};
    return todas;
}

QStringList ScriptGatilhosAlteracoes()
{
    // Each table adds three statements, plus two for each column with GuardaBase false. For the
    // five tables this gives 3+3+5+3+3 = 17 lines.
    QStringList script;
    for (const TTabelaSincronizada* t : TabelasSincronizadas()) {
        QStringList colunas;
        QString corpo;
        for (const TCampoSincronizado& c : t->Campos) {
            // A note already there is left alone by a condition rather than OR IGNORE: an upsert's
            // conflict policy overrides its triggers' own, and a second change would fail on the note.
            const QString semNota = QStringLiteral("NOT EXISTS (SELECT 1 FROM sinc_alteracoes WHERE tabela = '%1' AND "
                                                   "registro_uuid = NEW.%2 AND campo = '%3')")
                                        .arg(t->Nome, t->Chave, c.Nome);
            // A file column gets its own trigger, which fires only when an UPDATE names that
            // column and stores NULL as the base. The trigger is dropped first so that CREATE IF
            // NOT EXISTS installs the current definition rather than keeping an older one.
            if (!c.GuardaBase) {
                // Any write of a file counts as its change: comparing it with the old one would read
                // both whole, and a row's other changes keep it as it is.
                script << QStringLiteral("DROP TRIGGER IF EXISTS tr_%1_%2_alterado;").arg(t->Nome, c.Nome);
                script << QStringLiteral("CREATE TRIGGER IF NOT EXISTS tr_%1_%3_alterado AFTER UPDATE OF %3 ON %1 "
                                         "WHEN NEW.Indic_Sync = 0 BEGIN INSERT INTO sinc_alteracoes (tabela, "
                                         "registro_uuid, campo, valor_base) SELECT '%1', NEW.%2, '%3', NULL WHERE %4; "
                                         "END;")
                              .arg(t->Nome, t->Chave, c.Nome, semNota);
                continue;
            }
            // Only columns that keep a base go into the shared trigger's UPDATE OF list and body.
            // For items that body holds five INSERTs, each firing only when OLD and NEW differ. IS
            // NOT treats two NULLs as equal and NULL against a value as a change.
            colunas << c.Nome;
            // The first change since the last exchange keeps the value the server knew.
            corpo += QStringLiteral("INSERT INTO sinc_alteracoes (tabela, registro_uuid, campo, valor_base) "
                                    "SELECT '%1', NEW.%2, '%3', OLD.%3 WHERE OLD.%3 IS NOT NEW.%3 AND %4; ")
                         .arg(t->Nome, t->Chave, c.Nome, semNota);
        }
        // Downloads and the marks of a sent record set Indic_Sync = 1: only the device's own edits count.
        // Made anew at every start: a file of an older version may hold it over other columns.
        script << QStringLiteral("DROP TRIGGER IF EXISTS tr_%1_alteracoes;").arg(t->Nome);
        // corpo already ends each INSERT with '; ', so it is spliced directly before END.
        script << QStringLiteral("CREATE TRIGGER IF NOT EXISTS tr_%1_alteracoes AFTER UPDATE OF %2 ON %1 "
                                 "WHEN NEW.Indic_Sync = 0 BEGIN %3END;")
                      .arg(t->Nome, colunas.join(QStringLiteral(", ")), corpo);
        // Deleting a record on the device removes all its notes whatever its Indic_Sync, matching
        // by table name and key.
        script << QStringLiteral("CREATE TRIGGER IF NOT EXISTS tr_%1_alteracoes_excluido AFTER DELETE ON %1 BEGIN "
                                 "DELETE FROM sinc_alteracoes WHERE tabela = '%1' AND registro_uuid = OLD.%2; END;")
                      .arg(t->Nome, t->Chave);
    }
    return script;
}
