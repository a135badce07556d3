#include "models/OrdemServicoIAnexosModel.h"

#include "db/BlobEmBlocos.h"
#include "db/BlobLocal.h"
#include "db/LimiteAnexo.h"
#include "db/RegistroRecusado.h"
#include "db/Tdm.h"
#include "db/TransacaoLocal.h"
#include "models/PendenciasSincModel.h"
#include "sync/AlteracoesLocais.h"
#include "sync/BaixaSinc.h"
#include "sync/DesfechoEnvio.h"
#include "sync/ExclusoesSinc.h"
#include "sync/HistoricoSinc.h"
#include "sync/IsolamentoSinc.h"
#include "sync/RotulosSinc.h"

#include <memory>

namespace {

// A new attachment goes in only when the server holds neither it nor a deletion of it (an earlier
// answer lost, or the back office deleted it meanwhile). The file goes a block at a time.
const QString kInserirNoServidor = QStringLiteral(
    "INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, arquivo_anexo, created_on, "
    "updated_on) SELECT :item, :item_uuid, :ordem_uuid, :tipo, :descricao, :arquivo_anexo, :created_on, "
    "CURRENT_TIMESTAMP FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM sinc_exclusoes e WHERE e.tabela = "
    "'ordem_servico_anexos' AND e.registro_uuid = :item_uuid) AND NOT EXISTS (SELECT 1 FROM ordem_servico_anexos x "
    "WHERE x.item_uuid = :item_uuid) RETURNING item_uuid");

// The device takes the server's version of what it sent (and the columns only the server
// changed), so the download that meets the file again knows it in step and leaves its bytes on the
// server. SQLite writes a changed row whole, its file read into memory twice over, unless the file
// itself is replaced: a file of more than one block is, by zeroblob(n), and put back from a copy
// that waits in a temporary table (MarcarEnviado).
const QString kMarcarEnviado = QStringLiteral(
    "Indic_Sync = 1, versao_servidor = :versao, tipo = :tipo, descricao = :descricao, "
    "updated_on = IFNULL(:carimbo, updated_on)");

// A change of the device's own that the server refused is not overwritten: it waits to be sent.
// The file's bytes are written after the row, a block at a time, into zeroblob(:tamanho).
const QString kGravarRecebido = QStringLiteral(
    "INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, arquivo_anexo, created_on, "
    "updated_on, Indic_Sync, versao_servidor) VALUES (:item, :item_uuid, :ordem_uuid, :tipo, :descricao, "
    "CASE WHEN :tamanho IS NULL THEN NULL ELSE zeroblob(:tamanho) END, :created_on, :updated_on, 1, :versao) "
    "ON CONFLICT(item_uuid) DO UPDATE SET item = :item, tipo = :tipo, descricao = :descricao, "
    "arquivo_anexo = excluded.arquivo_anexo, updated_on = :updated_on, Indic_Sync = 1, versao_servidor = :versao "
    "WHERE IFNULL(ordem_servico_anexos.Indic_Sync, 1) <> 0");

// One block of the server's file, with the version it belongs to: a file changed between two
// blocks shows another version.
const QString kBlocoDoServidor = QStringLiteral(
    "SELECT item, item_uuid, ordem_uuid, tipo, descricao, created_on, updated_on, versao, "
    "LENGTH(arquivo_anexo) AS tamanho, "
    "SUBSTRING(arquivo_anexo, :desde, :quantos) AS bloco FROM ordem_servico_anexos WHERE item_uuid = :item_uuid");

const QString kTabela = QStringLiteral("ordem_servico_anexos");
const QString kArquivo = QStringLiteral("arquivo_anexo");

// Bytes of a file moved at a time, either way. Each side of the link holds about one block (a
// received one twice: the client library's copy and ours); each block received makes the server
// read the whole file again, so blocks are not made smaller than memory needs.
constexpr qint64 kBlocoPadrao = 8 * 1024 * 1024;

// TARVIK_ANEXO_BLOCO_KB sets another size (the tests make files of many blocks with it).
qint64 BlocoDoAnexo()
{
    bool definido = false;
    const qint64 kb = qEnvironmentVariableIntValue("TARVIK_ANEXO_BLOCO_KB", &definido);
    return definido && kb > 0 ? kb * 1024 : kBlocoPadrao;
}

// A file that changed on the server again at each of these tries waits for the next run.
constexpr int kTentativasDeRecebimento = 3;

// Room in the server's packet for the statement and the attachment's other columns.
constexpr qint64 kFolgaDoPacote = 64 * 1024;

// The largest statement the server takes (its max_allowed_packet). Raises on failure.
qint64 LimiteDoServidor()
{
    return dm->conexao_Remota.scalar(QStringLiteral("SELECT @@max_allowed_packet")).toLongLong();
}

QString Falha(const QString& prefixo, const std::exception& e)
{
    return prefixo + QString::fromUtf8(e.what());
}

// The device holds this very version of the file: in step, with the server's version; or, for a
// copy whose version it does not know, with the same kind, description and size.
bool EmDiaNoDispositivo(const TMemTable& Alterados, int Linha)
{
    return dm->conexao
               .scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE item_uuid = :item_uuid "
                                      "AND Indic_Sync = 1 AND (versao_servidor = :versao OR (IFNULL(versao_servidor, "
                                      ":incerta) = :incerta AND tipo IS :tipo AND descricao IS :descricao AND "
                                      "length(arquivo_anexo) IS :tamanho))"),
                       {{QStringLiteral("item_uuid"), Alterados.value(Linha, QStringLiteral("item_uuid"))},
                        {QStringLiteral("versao"), Alterados.value(Linha, QStringLiteral("versao"))},
                        {QStringLiteral("incerta"), kVersaoIncerta},
                        {QStringLiteral("tipo"), Alterados.value(Linha, QStringLiteral("tipo"))},
                        {QStringLiteral("descricao"), Alterados.value(Linha, QStringLiteral("descricao"))},
                        {QStringLiteral("tamanho"), Alterados.value(Linha, QStringLiteral("tamanho"))}})
               .toInt() > 0;
}

// The local file of a pending row as a parameter the server's connection reads a block at a time;
// the local handle lives as long as the parameter.
QVariant ArquivoEmBlocos(const TRegistroLocal& Registro)
{
    if (Registro.Valores.value(QStringLiteral("tamanho")).isNull())
        return NullBlob();
    const auto arquivo =
        std::make_shared<TBlobLocal>(dm->conexao, kTabela, kArquivo,
                                     Registro.Valores.value(QStringLiteral("linha")).toLongLong(), TBlobLocal::Leitura);
    const qint64 bloco = BlocoDoAnexo();
    return QVariant::fromValue(TBlobEmBlocos{arquivo->Tamanho(), [arquivo, bloco](qint64 Desde) {
                                                 return arquivo->Ler(Desde, qMin(bloco, arquivo->Tamanho() - Desde));
                                             }});
}

QVariant ParametroDoAnexo(const TRegistroLocal& Registro, const QString& Campo)
{
    return Campo == kArquivo ? ArquivoEmBlocos(Registro)
                             : ValorParaServidor(TabelaAnexos(), Campo, Registro.Valores.value(Campo));
}

bool InserirNoServidor(const TRegistroLocal& Registro)
{
    SqlParams params;
    for (const char* coluna : {"item", "item_uuid", "ordem_uuid", "tipo", "descricao", "created_on", "arquivo_anexo"})
        params.set(QString::fromLatin1(coluna), ParametroDoAnexo(Registro, QString::fromLatin1(coluna)));
    return !dm->conexao_Remota.query(kInserirNoServidor, params).isEmpty();
}

TEnvioTabela EnvioDeAnexos(const QString& DispKey, const QString& TecnicoUUID)
{
    return {TabelaAnexos(),
            ParametroDoAnexo,
            InserirNoServidor,
            ComandoHistoricoDoServidor(TabelaAnexos(), MotivoHistorico::Substituida),
            AutoriaSinc(DispKey, TecnicoUUID)};
}

// A file of more than one block waits in a temporary table of this connection (row 1): while it is
// written back into its own row, or while it comes from the server. Returns the waiting copy, of
// Tamanho zero bytes.
TBlobLocal NovaEspera(qint64 Tamanho)
{
    dm->conexao.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS anexo_em_espera (arquivo BLOB)"));
    dm->conexao.exec(QStringLiteral("INSERT OR REPLACE INTO temp.anexo_em_espera (rowid, arquivo) "
                                    "VALUES (1, zeroblob(:tamanho))"),
                     {{QStringLiteral("tamanho"), Tamanho}});
    return TBlobLocal(dm->conexao, QStringLiteral("anexo_em_espera"), QStringLiteral("arquivo"), 1, TBlobLocal::Escrita,
                      QStringLiteral("temp"));
}

TBlobLocal Espera()
{
    return TBlobLocal(dm->conexao, QStringLiteral("anexo_em_espera"), QStringLiteral("arquivo"), 1, TBlobLocal::Leitura,
                      QStringLiteral("temp"));
}

void LimparEspera()
{
    dm->conexao.exec(QStringLiteral("DELETE FROM temp.anexo_em_espera"));
}

// The waiting copy is emptied however its use ends, a failure included: a file held there would
// otherwise stay in the device's memory and temporary storage until the program ends.
class TEsperaLimpa {
public:
    TEsperaLimpa() = default;
    ~TEsperaLimpa()
    {
        try {
            LimparEspera();
        } catch (const std::exception& e) {
            qWarning("Falha ao limpar a cópia em espera de um anexo: %s", e.what());
        }
    }
    TEsperaLimpa(const TEsperaLimpa&) = delete;
    TEsperaLimpa& operator=(const TEsperaLimpa&) = delete;
};

// Changes the row's other columns (Atribuicoes, over Params) and leaves its file as it is, within
// the caller's local transaction. SQLite writes a changed row whole, its file read into memory
// twice over, unless the file itself is replaced: a file of more than one block is, by
// zeroblob(n), and put back a block at a time from a copy that waits in a temporary table.
void AtualizarMantendoArquivo(const QString& ItemUuid, qint64 Linha, const QVariant& Tamanho,
                              const QString& Atribuicoes, SqlParams Params)
{
    const QString comando = QStringLiteral("UPDATE ordem_servico_anexos SET %1 WHERE item_uuid = :item_uuid");
    Params.set(QStringLiteral("item_uuid"), ItemUuid);
    if (Tamanho.isNull() || Tamanho.toLongLong() <= BlocoDoAnexo()) {
        dm->conexao.exec(comando.arg(Atribuicoes), Params);
        return;
    }
    Params.set(QStringLiteral("tamanho"), Tamanho);
    const TEsperaLimpa limpa;
    NovaEspera(Tamanho.toLongLong()).CopiarDe(TBlobLocal(dm->conexao, kTabela, kArquivo, Linha, TBlobLocal::Leitura));
    dm->conexao.exec(comando.arg(Atribuicoes + QStringLiteral(", arquivo_anexo = zeroblob(:tamanho)")), Params);
    TBlobLocal(dm->conexao, kTabela, kArquivo, Linha, TBlobLocal::Escrita).CopiarDe(Espera());
}

// The device's new attachment is about to be inserted on the server (as MarcarInsercao does for
// the other tables), its file left as it is.
void MarcarInsercaoDoAnexo(TRegistroLocal& Registro, qint64 Linha, const QVariant& Tamanho)
{
    if (!Registro.Versao.isNull())
        return;
    TTransacaoLocal transacao(dm->conexao);
    AtualizarMantendoArquivo(Registro.Uuid, Linha, Tamanho, QStringLiteral("versao_servidor = :versao"),
                             {{QStringLiteral("versao"), kVersaoEnviada}});
    EsquecerAlteracoes(TabelaAnexos(), Registro.Uuid);
    transacao.Confirmar();
    Registro.Versao = kVersaoEnviada;
}

// The server's stamp of the version the device wrote, read by that version: a later change has
// another one, and leaves the local stamp as it is.
QVariant CarimboDaVersao(const QString& ItemUuid, qint64 Versao)
{
    return dm->conexao_Remota.scalar(
        QStringLiteral("SELECT updated_on FROM ordem_servico_anexos WHERE item_uuid = :item_uuid AND versao = :versao"),
        {{QStringLiteral("item_uuid"), ItemUuid}, {QStringLiteral("versao"), Versao}});
}

// A server that held a version the device did not know may hold another file too (files are not
// compared): the device's copy then counts as of no known version, and the download fetches it.
void MarcarEnviado(const QString& ItemUuid, const TResultadoEnvio& Resultado)
{
    const QVariant carimbo = CarimboDaVersao(ItemUuid, Resultado.Versao);
    TTransacaoLocal transacao(dm->conexao);
    const TMemTable linha =
        dm->conexao.query(QStringLiteral("SELECT rowid AS linha, LENGTH(arquivo_anexo) AS tamanho, tipo, descricao "
                                         "FROM ordem_servico_anexos WHERE item_uuid = :item_uuid"),
                          {{QStringLiteral("item_uuid"), ItemUuid}});
    if (linha.isEmpty())
        return; // removed on the device meanwhile
    SqlParams marca{{QStringLiteral("versao"), Resultado.ServidorMudou ? kVersaoIncerta : Resultado.Versao},
                    {QStringLiteral("carimbo"), carimbo}};
    for (const QString& coluna : {QStringLiteral("tipo"), QStringLiteral("descricao")})
        marca.set(coluna, Resultado.DoServidor.value(coluna, linha.value(0, coluna)));
    EsquecerAlteracoes(TabelaAnexos(), ItemUuid);
    AtualizarMantendoArquivo(ItemUuid, linha.asLargeInt(0, QStringLiteral("linha")),
                             linha.value(0, QStringLiteral("tamanho")), kMarcarEnviado, marca);
    transacao.Confirmar();
}

TMemTable BlocoDoServidor(const QString& ItemUuid, qint64 Desde)
{
    return dm->conexao_Remota.query(kBlocoDoServidor, {{QStringLiteral("item_uuid"), ItemUuid},
                                                       {QStringLiteral("desde"), Desde + 1},
                                                       {QStringLiteral("quantos"), BlocoDoAnexo()}});
}

// The row as the server's first block describes it, its file to be written after it.
SqlParams LinhaRecebida(const TMemTable& Bloco)
{
    SqlParams params;
    for (const char* coluna :
         {"item", "item_uuid", "ordem_uuid", "tipo", "descricao", "created_on", "updated_on", "versao", "tamanho"})
        params.set(QString::fromLatin1(coluna), Bloco.value(0, QString::fromLatin1(coluna)));
    return params;
}

qint64 LinhaLocal(const QString& ItemUuid)
{
    return dm->conexao
        .scalar(QStringLiteral("SELECT rowid FROM ordem_servico_anexos WHERE item_uuid = :item_uuid"),
                {{QStringLiteral("item_uuid"), ItemUuid}})
        .toLongLong();
}

// A file of more than one block gathers in the waiting copy, each block written on its own, so the
// local file stays free for the screens while the server sends. Bloco holds the first block and,
// on return, the last. False when the file changed on the server between two blocks.
bool JuntarNaEspera(const QString& ItemUuid, TMemTable& Bloco)
{
    const QVariant versao = Bloco.value(0, QStringLiteral("versao"));
    const qint64 tamanho = Bloco.asLargeInt(0, QStringLiteral("tamanho"));
    TBlobLocal espera = NovaEspera(tamanho);
    for (qint64 desde = 0;;) {
        espera.Escrever(desde, Bloco.asBytes(0, QStringLiteral("bloco")));
        desde += BlocoDoAnexo();
        if (desde >= tamanho)
            return true;
        Bloco.clear(); // one block held at a time
        Bloco = BlocoDoServidor(ItemUuid, desde);
        if (Bloco.isEmpty() || Bloco.value(0, QStringLiteral("versao")) != versao ||
            Bloco.asLargeInt(0, QStringLiteral("tamanho")) != tamanho)
            return false;
    }
}

// Whether the file of this first block is larger than a block.
bool VemEmBlocos(const TMemTable& Bloco)
{
    return !Bloco.isNull(0, QStringLiteral("tamanho")) &&
           Bloco.asLargeInt(0, QStringLiteral("tamanho")) > BlocoDoAnexo();
}

// The row and its file written in one local transaction: a run cut short leaves the row as it was,
// and the next run fetches the file again. The file is the one block in Bloco, or the waiting copy.
// No row changed: the device's own unsent version stays.
void GravarNaLinha(const QString& ItemUuid, const TMemTable& Bloco)
{
    TTransacaoLocal transacao(dm->conexao);
    if (dm->conexao.exec(kGravarRecebido, LinhaRecebida(Bloco)) == 0)
        return;
    if (!Bloco.isNull(0, QStringLiteral("tamanho"))) {
        TBlobLocal arquivo(dm->conexao, kTabela, kArquivo, LinhaLocal(ItemUuid), TBlobLocal::Escrita);
        if (VemEmBlocos(Bloco))
            arquivo.CopiarDe(Espera());
        else
            arquivo.Escrever(0, Bloco.asBytes(0, QStringLiteral("bloco")));
    }
    transacao.Confirmar();
}

// The server's attachment into the local row. False when the file changed on the server between
// two blocks (nothing is kept of it then).
bool ReceberArquivo(const QString& ItemUuid)
{
    TMemTable bloco = BlocoDoServidor(ItemUuid, 0);
    if (bloco.isEmpty())
        return true; // gone from the server since the list
    if (!VemEmBlocos(bloco)) {
        GravarNaLinha(ItemUuid, bloco);
        return true;
    }
    const TEsperaLimpa limpa;
    const bool juntou = JuntarNaEspera(ItemUuid, bloco);
    if (juntou)
        GravarNaLinha(ItemUuid, bloco);
    return juntou;
}

// Why the device cannot keep the server's attachment, known from its list row before any byte is
// fetched: a kind it does not take, or a file over the device's limit. Empty when it can.
QString MotivoDeRecusa(const TMemTable& Alterados, int Linha)
{
    const QString tipo = Alterados.asString(Linha, QStringLiteral("tipo"));
    if (!QStringList{QStringLiteral("foto"), QStringLiteral("pdf"), QStringLiteral("audio")}.contains(tipo))
        return QStringLiteral("tipo de anexo que o aparelho não aceita: %1").arg(tipo);
    if (Alterados.asLargeInt(Linha, QStringLiteral("tamanho")) > LimiteAnexo::Bytes())
        return QStringLiteral("arquivo maior que o limite do aparelho (%1)").arg(LimiteAnexo::Texto());
    return {};
}

// A file changed on the server while it came is fetched again from its start; one that keeps
// changing waits for the next run.
void GravarRecebido(const QString& ItemUuid)
{
    for (int tentativa = 1; tentativa <= kTentativasDeRecebimento; ++tentativa)
        if (ReceberArquivo(ItemUuid))
            return;
    throw ERegistroRecusado(QStringLiteral("Anexo %1 alterado no servidor durante o recebimento").arg(ItemUuid),
                            QStringLiteral("arquivo alterado no servidor durante o recebimento"));
}

} // namespace

int TOrdemServicoIAnexosModel::NewItem(const QString& OrdemUUID)
{
    try {
        return dm->conexao
            .scalar(QStringLiteral("SELECT CASE WHEN MAX(item) IS NULL THEN 1 ELSE MAX(item) + 1 END AS maior_valor "
                                   "FROM ordem_servico_anexos WHERE ordem_uuid = :uuid"),
                    {{QStringLiteral("uuid"), OrdemUUID}})
            .toInt();
    } catch (const std::exception&) {
        return 0;
    }
}

QString TOrdemServicoIAnexosModel::InserirOuFalhar(const QString& OrdemUUID, const QString& Tipo,
                                                   const QString& Descricao, const QByteArray& Anexo)
{
    const QString uuid = NovoGUID();
    dm->conexao.exec(QStringLiteral("INSERT INTO ordem_servico_anexos(item, item_uuid, ordem_uuid, tipo, descricao, "
                                    "arquivo_anexo, created_on, updated_on) VALUES (:item, :item_uuid, :ordem_uuid, "
                                    ":tipo, :descricao, :arquivo_anexo, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)"),
                     {{QStringLiteral("item"), NewItem(OrdemUUID)},
                      {QStringLiteral("item_uuid"), uuid},
                      {QStringLiteral("ordem_uuid"), OrdemUUID},
                      {QStringLiteral("tipo"), Tipo},
                      {QStringLiteral("descricao"), Descricao},
                      {QStringLiteral("arquivo_anexo"), Anexo}});
    return uuid;
}

bool TOrdemServicoIAnexosModel::Inserir(const QString& OrdemUUID, const QString& Tipo, const QString& Descricao,
                                        const QByteArray& Anexo, const TNotificaCallback& Notifica)
{
    try {
        InserirOuFalhar(OrdemUUID, Tipo, Descricao, Anexo);
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao Salvar anexo do serviço: \r\n"), e), mtError);
        return false;
    }
}

bool TOrdemServicoIAnexosModel::GetItem(const QString& ItemUUID, const QString& OrdemUUID, QString& Tipo,
                                        QString& Descricao, QDateTime& created_on, const TNotificaCallback& Notifica)
{
    Tipo.clear();
    Descricao.clear();
    try {
        const TMemTable t = dm->conexao.query(
            QStringLiteral("SELECT item, item_uuid, ordem_uuid, tipo, descricao, created_on, updated_on "
                           "FROM ordem_servico_anexos WHERE item_uuid = :item_uuid AND ordem_uuid = :ordem_uuid"),
            {{QStringLiteral("item_uuid"), ItemUUID}, {QStringLiteral("ordem_uuid"), OrdemUUID}});
        if (t.isEmpty())
            return false;
        Tipo = t.asString(0, QStringLiteral("tipo"));
        Descricao = t.asString(0, QStringLiteral("descricao"));
        created_on = t.asDateTime(0, QStringLiteral("created_on"));
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao localizar anexo do serviço: \r\n"), e), mtError);
        return false;
    }
}

bool TOrdemServicoIAnexosModel::Excluir(const QString& item_uuid)
{
    try {
        TExclusoesSinc::Excluir(TabelaAnexos(), item_uuid);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TOrdemServicoIAnexosModel::GetListar(int OffSet, int Limit, const QString& OrdemUUID, TMemTable& dsLista,
                                          const TNotificaCallback& Notifica)
{
    try {
        dsLista.assign(dm->conexao.query(
            QStringLiteral("SELECT item, item_uuid, ordem_uuid, tipo, arquivo_anexo, descricao, created_on, "
                           "updated_on FROM ordem_servico_anexos WHERE ordem_uuid = :ordem_uuid ORDER BY item "
                           "LIMIT :lim OFFSET :off"),
            {{QStringLiteral("ordem_uuid"), OrdemUUID},
             {QStringLiteral("lim"), Limit},
             {QStringLiteral("off"), OffSet}}));
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao localizar anexos do serviço: \r\n"), e), mtError);
    }
}

int TOrdemServicoIAnexosModel::GetCount(const QString& OrdemUUID)
{
    try {
        return dm->conexao
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos WHERE ordem_uuid = :uuid"),
                    {{QStringLiteral("uuid"), OrdemUUID}})
            .toInt();
    } catch (const std::exception&) {
        return -1;
    }
}

bool TOrdemServicoIAnexosModel::GetArquivo(const QString& ItemUUID, const QString& OrdemUUID, QByteArray& Anexo,
                                           const TNotificaCallback& Notifica)
{
    try {
        const TMemTable t = dm->conexao.query(
            QStringLiteral("SELECT item, item_uuid, ordem_uuid, tipo, arquivo_anexo, descricao, created_on, "
                           "updated_on FROM ordem_servico_anexos WHERE item_uuid = :item_uuid AND "
                           "ordem_uuid = :ordem_uuid"),
            {{QStringLiteral("item_uuid"), ItemUUID}, {QStringLiteral("ordem_uuid"), OrdemUUID}});
        if (t.isEmpty())
            return false;
        Anexo = t.asBytes(0, QStringLiteral("arquivo_anexo")); // shares the bytes read, no copy
        return true;
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao localizar anexo do serviço: \r\n"), e), mtError);
        return false;
    }
}

bool TOrdemServicoIAnexosModel::UploadAnexosNaoEnviados(int EmpresaID, const QString& TecnicoUUID,
                                                        const QString& DispKey, const TNotificaCallback& Notifica)
{
    Q_UNUSED(EmpresaID) // the local file holds only the bound company's orders

    TIsolamentoSinc isolamento(QStringLiteral("ordem_servico_anexos"), TPendenciasSincModel::Envio,
                               TTipoRegistroSinc::Anexo, TecnicoUUID, Notifica);
    const TEnvioTabela envio = EnvioDeAnexos(DispKey, TecnicoUUID);
    try {
        // The list leaves the bytes out; each file is read a block at a time when its turn comes.
        const TMemTable pendentes = dm->conexao.query(
            QStringLiteral("SELECT rowid AS linha, item, item_uuid, ordem_uuid, tipo, descricao, created_on, "
                           "updated_on, versao_servidor, LENGTH(arquivo_anexo) AS tamanho FROM ordem_servico_anexos "
                           "WHERE Indic_Sync = 0 AND ordem_uuid IN (SELECT ordem_uuid FROM ordem_servico WHERE "
                           "tecnico_uuid = :tec)"),
            {{QStringLiteral("tec"), TecnicoUUID}});
        const int n = pendentes.rowCount();
        // A file that cannot fit in one statement would only make the server drop the connection.
        const qint64 limite = n > 0 ? LimiteDoServidor() : 0;
        for (int i = 0; i < n; ++i) {
            const QString descricao = pendentes.asString(i, QStringLiteral("descricao"));
            Notificar(Notifica, QStringLiteral("Enviando item: ") + descricao, mtInformation);
            const QString itemUuid = pendentes.asString(i, QStringLiteral("item_uuid"));
            const QString ordemUuid = pendentes.asString(i, QStringLiteral("ordem_uuid"));
            const QString rotulo = RotuloAnexo(descricao, pendentes.asInteger(i, QStringLiteral("item")), ordemUuid);
            if (pendentes.asLargeInt(i, QStringLiteral("tamanho")) + descricao.toUtf8().size() + kFolgaDoPacote >
                limite) {
                isolamento.Separar(
                    itemUuid, rotulo,
                    QStringLiteral("arquivo maior que o limite do servidor (%1 MB)").arg(limite / (1024 * 1024)));
                continue;
            }
            isolamento.Gravar(
                itemUuid, [&] { return rotulo; },
                [&] {
                    TRegistroLocal registro = RegistroDaLinha(TabelaAnexos(), pendentes, i);
                    MarcarInsercaoDoAnexo(registro, pendentes.asLargeInt(i, QStringLiteral("linha")),
                                          pendentes.value(i, QStringLiteral("tamanho")));
                    AplicarDesfecho(envio, registro, EnviarComVersao(envio, registro),
                                    {rotulo + DesfechoConflito::AlteradoNoEscritorio,
                                     rotulo + DesfechoConflito::ExcluidoNoEscritorio},
                                    [&](const TResultadoEnvio& resultado) { MarcarEnviado(itemUuid, resultado); });
                });
        }
    } catch (const std::exception& e) {
        Notificar(Notifica, Falha(QStringLiteral("Falha ao enviar: "), e), mtError);
        return false;
    }
    isolamento.Concluir();
    return true;
}

bool TOrdemServicoIAnexosModel::SincronizarAnexosAtualizados(int EmpresaID, const QString& TecnicoUUID,
                                                             const QDateTime& LastMod,
                                                             const TNotificaCallback& Notifica)
{
    // The bytes are fetched one attachment at a time, and only for files the device does not hold
    // as they are.
    TBaixaTabela baixa = BaixaDosFilhos(
        TabelaAnexos(), TTipoRegistroSinc::Anexo,
        QStringLiteral("f.item, f.item_uuid, f.ordem_uuid, f.tipo, f.descricao, f.created_on, f.updated_on, f.versao, "
                       "LENGTH(f.arquivo_anexo) AS tamanho"),
        EmpresaID, TecnicoUUID, LastMod);
    baixa.Rotulo = [](const TMemTable& t, int i) {
        return RotuloAnexo(t.asString(i, QStringLiteral("descricao")), t.asInteger(i, QStringLiteral("item")),
                           t.asString(i, QStringLiteral("ordem_uuid")));
    };
    baixa.Desviar = [&baixa](const TMemTable& t, int i, TIsolamentoSinc& isolamento) {
        const QString uuid = t.asString(i, QStringLiteral("item_uuid"));
        if (DesviarFilhoDaOrdem(
                TabelaAnexos(), uuid, t.asString(i, QStringLiteral("ordem_uuid")), [&] { return baixa.Rotulo(t, i); },
                isolamento))
            return true;
        // A file this device sent, or received before, and unchanged since: fetching its bytes
        // again would only copy them over themselves.
        if (EmDiaNoDispositivo(t, i)) {
            isolamento.EmDia(uuid);
            return true;
        }
        const QString recusa = MotivoDeRecusa(t, i);
        if (recusa.isEmpty())
            return false;
        isolamento.Separar(uuid, baixa.Rotulo(t, i), recusa);
        return true;
    };
    baixa.Gravar = [](const TMemTable& t, int i) { GravarRecebido(t.asString(i, QStringLiteral("item_uuid"))); };
    baixa.EmGrupos = false;
    baixa.Falha = [](const TMemTable&, int, const std::exception& e) {
        return Falha(QStringLiteral("Falha ao atualizar: "), e);
    };
    return BaixarTabela(baixa, Notifica);
}
