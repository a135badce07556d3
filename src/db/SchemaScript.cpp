// The local schema: every table and index, written as the script that rebuilds the file.
#include "db/cConfigDB.h"

#include "db/CamposSincronizados.h"

#include <QDate>

namespace {

struct TableDef {
    const char* name;
    QStringList definitions; // column declarations, then table constraints
};

const QList<TableDef>& tables()
{
    static const QList<TableDef> defs = {
        // The company's custom fields of orders and its checklist templates, as the server sends
        // them (read only here). A list's options come one per line.
        {"campos_personalizados",
         {"id INTEGER PRIMARY KEY", "empresa_id INTEGER", "nome TEXT", "tipo TEXT", "obrigatorio INTEGER DEFAULT 0",
          "opcoes TEXT", "posicao INTEGER DEFAULT 0", "ativo INTEGER DEFAULT 1",
          "updated_on DATETIME DEFAULT CURRENT_TIMESTAMP"}},
        {"checklist_itens",
         {"id INTEGER PRIMARY KEY", "modelo_id INTEGER", "descricao TEXT", "obrigatorio INTEGER DEFAULT 0",
          "created_on DATETIME DEFAULT CURRENT_TIMESTAMP", "updated_on DATETIME DEFAULT CURRENT_TIMESTAMP",
          "tipo TEXT DEFAULT 'sim_nao'", "opcoes TEXT", "posicao INTEGER DEFAULT 0", "ativo INTEGER DEFAULT 1",
          "FOREIGN KEY (modelo_id) REFERENCES checklist_modelo (id)"}},
        {"checklist_modelo",
         {"id INTEGER PRIMARY KEY", "empresa_id INTEGER", "nome TEXT", "ativo INTEGER DEFAULT 1",
          "created_on DATETIME DEFAULT CURRENT_TIMESTAMP", "updated_on DATETIME DEFAULT CURRENT_TIMESTAMP"}},
        // An order's answers and custom field values, one per order and item (field), synchronised
        // like the order's items: a UUID shared with the server, the sync flag and the server's version.
        {"checklist_resposta",
         {"id INTEGER PRIMARY KEY", "ordem_uuid VARCHAR (80) NOT NULL", "item_id INTEGER NOT NULL", "resposta TEXT",
          "created_on DATETIME DEFAULT CURRENT_TIMESTAMP", "updated_on DATETIME DEFAULT CURRENT_TIMESTAMP",
          "resposta_uuid VARCHAR (80) UNIQUE", "Indic_Sync INTEGER (1) DEFAULT (0)", "versao_servidor INTEGER",
          "UNIQUE (ordem_uuid, item_id)",
          "FOREIGN KEY (ordem_uuid) REFERENCES ordem_servico (ordem_uuid) ON DELETE CASCADE ON UPDATE CASCADE",
          "FOREIGN KEY (item_id) REFERENCES checklist_itens (id) ON DELETE CASCADE ON UPDATE CASCADE"}},
        {"clientes",
         {"empresa_id INTEGER",
          "cliente_id INTEGER",
          "cliente_uuid VARCHAR (80) UNIQUE",
          "Razao TEXT",
          "Fantasia TEXT",
          "Cpf_Cnpj TEXT",
          "Rg_Ie TEXT",
          "Cidade TEXT",
          "UF TEXT",
          "Fone TEXT",
          "Celular TEXT",
          "Sit_Desativado INTEGER",
          "Endereco TEXT",
          "End_Numero TEXT",
          "Bairro TEXT",
          "Complemento TEXT",
          "Email_1 TEXT",
          "created_on DATETIME DEFAULT CURRENT_TIMESTAMP",
          "updated_on DATETIME DEFAULT CURRENT_TIMESTAMP",
          "created_by VARCHAR (80)",
          "Indic_Sync INTEGER (1) DEFAULT (0)",
          "PRIMARY KEY (empresa_id, cliente_id)"}},
        {"config_local",
         {"Empresa_id INTEGER NOT NULL DEFAULT (1) PRIMARY KEY", "Cnpj VARCHAR (20) NOT NULL", "LembSenha CHAR (1)",
          "lastMod_Clientes DATETIME DEFAULT (CURRENT_TIMESTAMP)",
          "lastMod_Agendas DATETIME DEFAULT (CURRENT_TIMESTAMP)",
          "lastMod_ordem_servico DATETIME DEFAULT (CURRENT_TIMESTAMP)",
          "lastMod_funcionario DATETIME DEFAULT (CURRENT_TIMESTAMP)",
          "LastMod_ProdutoServico DATETIME DEFAULT (CURRENT_TIMESTAMP)", "Email_Arm VARCHAR (50)",
          // "Lembrar minha senha": a random token and its seal (LembreteLogin), never the password.
          "Token_Lembrete TEXT", "Selo_Lembrete TEXT",
          // The checklist templates and custom fields have a mark of their own: a file older than them
          // holds a catalogue mark past every template the server already had.
          "LastMod_Checklists DATETIME DEFAULT (CURRENT_TIMESTAMP)"}},
        {"empresas",
         {"empresa_id INTEGER PRIMARY KEY", "cnpj TEXT", "nomefantasia TEXT", "razaosocial TEXT", "endereco TEXT",
          "end_numero TEXT", "complemento TEXT", "bairro TEXT", "fone TEXT", "cidade TEXT", "uf TEXT", "cep TEXT",
          "ie TEXT", "ativo_qd INTEGER DEFAULT 1", "ativo_zap INTEGER DEFAULT 1",
          "created_on DATETIME DEFAULT CURRENT_TIMESTAMP", "updated_on DATETIME DEFAULT CURRENT_TIMESTAMP"}},
        {"funcionario",
         {"empresa_id INTEGER",
          "funcionario_id INTEGER",
          "funcionario_uuid VARCHAR (80) UNIQUE",
          "Nome TEXT",
          "Apelido TEXT",
          "Cidade TEXT",
          "Uf TEXT",
          "Cep TEXT",
          "Fone TEXT",
          "Celular TEXT",
          "Tipo_Funcao TEXT",
          "Cargo TEXT",
          "Cpf TEXT",
          "Sit_Desativado INTEGER",
          "Sit_Qorda INTEGER",
          "Qorda_Pass TEXT",
          "Acessa_Tovra INTEGER",
          "email TEXT",
          "created_on DATETIME DEFAULT CURRENT_TIMESTAMP",
          "updated_on DATETIME DEFAULT CURRENT_TIMESTAMP",
          "lastMod_ordem_servico DATETIME",
          "Senha_Hash TEXT",
          "PRIMARY KEY (empresa_id, funcionario_id)"}},
        {"ordem_campos_valor",
         {"id INTEGER PRIMARY KEY",
          "ordem_uuid VARCHAR (80) REFERENCES ordem_servico (ordem_uuid) ON DELETE CASCADE ON UPDATE CASCADE",
          "campo_id INTEGER", "valor TEXT", "valor_uuid VARCHAR (80) UNIQUE",
          "created_on DATETIME DEFAULT CURRENT_TIMESTAMP", "updated_on DATETIME DEFAULT CURRENT_TIMESTAMP",
          "Indic_Sync INTEGER (1) DEFAULT (0)", "versao_servidor INTEGER", "UNIQUE (ordem_uuid, campo_id)"}},
        {"ordem_servico",
         {"id INTEGER", "empresa_id INTEGER", "ordem_uuid VARCHAR (80) UNIQUE PRIMARY KEY", "cliente_uuid VARCHAR (80)",
          "tecnico_uuid VARCHAR (80)", "status TEXT", "descricao TEXT", "data_inicio DATETIME",
          "data_concluida DATETIME", "data_cancelada DATETIME", "assinatura_Tec BLOB", "assinatura_Cli BLOB",
          "created_on DATETIME DEFAULT CURRENT_TIMESTAMP", "created_by VARCHAR (80)",
          "updated_on DATETIME DEFAULT CURRENT_TIMESTAMP", "excluida_local INTEGER DEFAULT 0",
          "Indic_Sync INTEGER (1) DEFAULT (0)", "versao_servidor INTEGER", "checklist_modelo_id INTEGER"}},
        {"ordem_servico_anexos",
         // The file last: only there does zeroblob(n) stay unwritten in memory, for a file received
         // a block at a time.
         {"item INTEGER", "item_uuid VARCHAR (80) PRIMARY KEY", "ordem_uuid VARCHAR (80) NOT NULL",
          "tipo VARCHAR (20) NOT NULL CHECK (tipo IN ('foto', 'pdf', 'audio') )", "descricao TEXT",
          "created_on DATETIME DEFAULT CURRENT_TIMESTAMP", "updated_on DATETIME DEFAULT CURRENT_TIMESTAMP",
          "Indic_Sync INTEGER (1) DEFAULT (0)", "versao_servidor INTEGER", "arquivo_anexo BLOB",
          "FOREIGN KEY (ordem_uuid) REFERENCES ordem_servico (ordem_uuid) ON DELETE CASCADE ON UPDATE CASCADE"}},
        {"ordem_servico_itens",
         {"item INTEGER (11) NOT NULL", "item_uuid VARCHAR (80) PRIMARY KEY",
          "ordem_uuid VARCHAR (80) NOT NULL REFERENCES ordem_servico (ordem_uuid) ON DELETE CASCADE ON UPDATE "
          "CASCADE",
          "prodserver_uuid VARCHAR (80) NOT NULL", "tipo TEXT NOT NULL CHECK (tipo IN ('produto', 'servico') )",
          "descricao TEXT NOT NULL", "valor_unitario REAL DEFAULT 0", "quantidade REAL DEFAULT 1",
          "total [REAL ] GENERATED ALWAYS AS (quantidade * valor_unitario) STORED",
          "created_on DATETIME DEFAULT CURRENT_TIMESTAMP", "updated_on DATETIME DEFAULT CURRENT_TIMESTAMP",
          "Indic_Sync INTEGER (1) DEFAULT (0)", "versao_servidor INTEGER",
          "FOREIGN KEY (ordem_uuid) REFERENCES ordem_servico (ordem_uuid) ON DELETE CASCADE ON UPDATE CASCADE"}},
        // For a record changed on the device and not sent yet: each column changed, with the value the
        // server's version held (the local triggers of ScriptGatilhosAlteracoes write it).
        {"sinc_alteracoes",
         {"tabela TEXT NOT NULL", "registro_uuid TEXT NOT NULL", "campo TEXT NOT NULL", "valor_base",
          "PRIMARY KEY (tabela, registro_uuid, campo)"}},
        // Items and attachments the technician deleted, until the deletion reaches the server.
        {"sinc_exclusoes",
         {"tabela TEXT NOT NULL", "registro_uuid TEXT NOT NULL", "ordem_uuid TEXT NOT NULL", "versao_servidor INTEGER",
          "quando DATETIME DEFAULT CURRENT_TIMESTAMP", "PRIMARY KEY (tabela, registro_uuid)"}},
        // Records the synchronisation set aside: sent ones the server refused, received ones the
        // device could not store. Each is tried again at every run until it goes through. Those of
        // the order tables belong to the technician whose run met them (tecnico_uuid); the company's
        // own tables keep it empty.
        {"sinc_pendencias",
         {"tabela TEXT NOT NULL", "registro_uuid TEXT NOT NULL", "direcao TEXT NOT NULL",
          "tecnico_uuid TEXT NOT NULL DEFAULT ''", "descricao TEXT", "motivo TEXT",
          "quando DATETIME DEFAULT CURRENT_TIMESTAMP", "PRIMARY KEY (tabela, registro_uuid, direcao, tecnico_uuid)"}},
        // How each technician's last synchronisation run on this device ended, for the home screen.
        {"ultima_sincronizacao",
         {"funcionario_uuid VARCHAR (80) PRIMARY KEY", "quando DATETIME NOT NULL", "concluida INTEGER NOT NULL",
          "ordens_enviadas INTEGER NOT NULL DEFAULT 0", "ordens_recebidas INTEGER NOT NULL DEFAULT 0"}},
        {"produto_servico",
         {"id INTEGER PRIMARY KEY", "empresa_id INTEGER NOT NULL", "prodserver_uuid TEXT NOT NULL UNIQUE",
          "tipo TEXT NOT NULL CHECK (tipo IN ('produto', 'servico') ) DEFAULT 'produto'", "descricao TEXT NOT NULL",
          "valor_unitario REAL DEFAULT 0", "ativo INTEGER DEFAULT 1", "updated_on DATETIME DEFAULT CURRENT_TIMESTAMP",
          "created_on DATETIME DEFAULT CURRENT_TIMESTAMP",
          "FOREIGN KEY (empresa_id) REFERENCES empresas (empresa_id) ON UPDATE RESTRICT ON DELETE CASCADE"}},
    };
    return defs;
}

struct IndexDef {
    const char* name;
    const char* table;
    const char* columns;
};

const IndexDef kIndexes[] = {
    {"idx_empresa_id", "produto_servico", "empresa_id"},
    {"idx_prodserver_uuid", "produto_servico", "prodserver_uuid"},
    {"idx_tecnico_updated", "ordem_servico", "tecnico_uuid, updated_on"},
    // The order list's page in its own order, with every column its filters and client join read:
    // the rows themselves, heavy with signatures, are read only for the cards shown.
    {"idx_tecnico_created", "ordem_servico",
     "tecnico_uuid, created_on, empresa_id, excluida_local, cliente_uuid, status, descricao"},
    // The child side of the order's foreign keys. Without them every write of an order that names
    // ordem_uuid (the download's upsert does) and every deletion scans all items and attachments for
    // its children, and the items and attachments screens scan them for one order's rows.
    {"idx_itens_ordem", "ordem_servico_itens", "ordem_uuid"},
    {"idx_anexos_ordem", "ordem_servico_anexos", "ordem_uuid"},
    {"idx_checklist_itens_modelo", "checklist_itens", "modelo_id, posicao"},
};

} // namespace

QString ScriptCriarTabela(const QString& Tabela)
{
    for (const TableDef& t : tables())
        if (Tabela == QLatin1String(t.name))
            return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                .arg(Tabela, t.definitions.join(QStringLiteral(", ")));
    return {};
}

QStringList ScriptIndices()
{
    QStringList list;
    for (const IndexDef& idx : kIndexes)
        list << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                    .arg(QString::fromLatin1(idx.name), QString::fromLatin1(idx.table),
                         QString::fromLatin1(idx.columns));
    return list;
}

void MontarScriptBanco(QStringList& list)
{
    list.clear();
    list << QStringLiteral("--")
         << QStringLiteral("-- Tarvik local database schema, generated %1")
                .arg(QDate::currentDate().toString(Qt::ISODate))
         << QStringLiteral("-- Text encoding used: UTF-8") << QStringLiteral("--");
    list << QStringLiteral("PRAGMA foreign_keys = off;") << QStringLiteral("BEGIN TRANSACTION;") << QString();

    for (const TableDef& t : tables()) {
        const QString name = QString::fromLatin1(t.name);
        list << QStringLiteral("-- Table: %1").arg(name);
        list << QStringLiteral("DROP TABLE IF EXISTS %1;").arg(name);
        list << QString();
        list << QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (").arg(name);
        for (qsizetype i = 0; i < t.definitions.size(); ++i) {
            const bool last = i == t.definitions.size() - 1;
            list << QStringLiteral("    ") + t.definitions.at(i) + (last ? QString() : QStringLiteral(","));
        }
        list << QStringLiteral(");") << QString();
    }

    for (const IndexDef& idx : kIndexes) {
        list << QStringLiteral("-- Index: %1").arg(QString::fromLatin1(idx.name));
        list << QStringLiteral("DROP INDEX IF EXISTS %1;").arg(QString::fromLatin1(idx.name));
        list << QString();
        list << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (")
                    .arg(QString::fromLatin1(idx.name), QString::fromLatin1(idx.table));
        list << QStringLiteral("    %1").arg(QString::fromLatin1(idx.columns));
        list << QStringLiteral(");") << QString();
    }

    list << QStringLiteral("-- Triggers") << ScriptGatilhosAlteracoes() << QString();

    list << QStringLiteral("COMMIT TRANSACTION;") << QStringLiteral("PRAGMA foreign_keys = on;");

    // The script that runs carries neither comments nor a transaction bracket.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const QString& line = list.at(i);
        if (line.trimmed().startsWith(QLatin1String("--")) || line.contains(QLatin1String("BEGIN TRANSACTION")) ||
            line.contains(QLatin1String("COMMIT TRANSACTION")))
            list.removeAt(i);
    }
}
