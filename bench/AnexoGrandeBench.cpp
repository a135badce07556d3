// One attachment of 300 MB through a synchronisation run each way: a device sends it with its order,
// a second device (a fresh data folder) receives both. Each row's peak is the memory the run took
// above the idle process just before it; the bytes are checked against the server's length and MD5.
#include "BancoCentral.h"
#include "Medicao.h"
#include "ModuloDeDados.h"

#include "controllers/DispositivoController.h"
#include "controllers/OrdemServicoController.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "controllers/StartupController.h"
#include "db/Tdm.h"
#include "sync/ThreadSincronizacao.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <malloc.h>

#include <memory>
#include <stdexcept>
#include <utility>

namespace {

constexpr qint64 kTamanho = 300LL * 1024 * 1024;
const QString kDescricaoOrdem = QStringLiteral("GRAVAÇÃO LONGA DA VISTORIA");

std::unique_ptr<TMySqlConnection> servidor;

void Exigir(bool condicao, const QString& falha)
{
    if (!condicao)
        throw std::runtime_error(falha.toStdString());
}

// A run of every group, as the synchronisation screen starts it; raises on any failure reported.
void Sincronizar()
{
    QStringList falhas;
    TThreadSincronizacao execucao(kEmpresaDemo, kTecnicoDemo, TGruposSincronizacao{},
                                  [&](const QString& Msg, TMsgDlgType Kind) {
                                      if (Kind != mtInformation)
                                          falhas << Msg;
                                  },
                                  {});
    execucao.start();
    execucao.wait();
    if (execucao.TerminouComErro())
        falhas << execucao.ErroFatal();
    Exigir(falhas.isEmpty(), QStringLiteral("the run reported: ") + falhas.join(QStringLiteral(" | ")));
}

// A device bound to the demo company, with what the server holds for its technician.
void Ativar()
{
    Exigir(TStartupController::AtivarEmpresaComCNPJ(kCnpjDemo, ZeroDateTime()), QStringLiteral("activation failed"));
    Sincronizar();
}

// A new order on the device with the large file attached; returns the file's MD5. The file is
// made, stored and let go before the measured run: what the process keeps resident of it is
// handed back to the system.
QByteArray CriarOrdemComAnexo()
{
    TOrdemServico ordem;
    ordem.EmpresaID = kEmpresaDemo;
    ordem.Tecnico_Uuid = kTecnicoDemo;
    ordem.Cliente_Uuid = servidor
                             ->scalar(QStringLiteral("SELECT cliente_uuid FROM clientes WHERE empresa_id = :e LIMIT 1"),
                                      {{QStringLiteral("e"), kEmpresaDemo}})
                             .toString();
    ordem.Descricao = kDescricaoOrdem;
    ordem.Status = QStringLiteral("ABERTA");
    ordem.Created_by = TDispositivoController::GetDispositivoKey(kEmpresaDemo);
    Exigir(TOrdemServicoController::Salvar(ordem), QStringLiteral("saving the order failed"));
    TMemTable linhas;
    TOrdemServicoController::GetListar(0, 1, kDescricaoOrdem, -1, ZeroDateTime(), ZeroDateTime(), kTecnicoDemo, linhas);
    Exigir(linhas.rowCount() == 1, QStringLiteral("the order was not found after saving it"));
    QByteArray md5;
    {
        QByteArray arquivo(kTamanho, Qt::Uninitialized);
        QRandomGenerator(300).fillRange(reinterpret_cast<quint32*>(arquivo.data()), kTamanho / 4);
        md5 = QCryptographicHash::hash(arquivo, QCryptographicHash::Md5);
        Exigir(TOrdemServicoIAnexosController::Inserir(linhas.asString(0, QStringLiteral("ordem_uuid")),
                                                       QStringLiteral("audio"), QStringLiteral("vistoria.ogg"),
                                                       arquivo),
               QStringLiteral("saving the attachment failed"));
    }
    malloc_trim(0);
    return md5;
}

// Length and MD5 of the attachment on the server; raises when they are not the file's.
void ConferirServidor(const QByteArray& Md5)
{
    const TMemTable t = servidor->query(
        QStringLiteral("SELECT LENGTH(arquivo_anexo) AS tamanho, MD5(arquivo_anexo) AS md5 FROM ordem_servico_anexos "
                       "WHERE descricao = 'vistoria.ogg'"));
    Exigir(t.rowCount() == 1 && t.asLargeInt(0, QStringLiteral("tamanho")) == kTamanho &&
               t.asString(0, QStringLiteral("md5")) == QString::fromLatin1(Md5.toHex()),
           QStringLiteral("the server does not hold the file as sent"));
}

void ConferirDispositivo(const QByteArray& Md5)
{
    const TMemTable anexo = dm->conexao.query(
        QStringLiteral("SELECT item_uuid, ordem_uuid FROM ordem_servico_anexos WHERE descricao = 'vistoria.ogg'"));
    Exigir(anexo.rowCount() == 1, QStringLiteral("the receiving device lacks the attachment"));
    QByteArray arquivo;
    Exigir(TOrdemServicoIAnexosController::GetArquivo(anexo.asString(0, QStringLiteral("item_uuid")),
                                                      anexo.asString(0, QStringLiteral("ordem_uuid")), arquivo) &&
               arquivo.size() == kTamanho && QCryptographicHash::hash(arquivo, QCryptographicHash::Md5) == Md5,
           QStringLiteral("the receiving device does not hold the file as sent"));
}

TResultado MedirExecucao(const QString& Id, const QString& Nome)
{
    Progresso(QStringLiteral("%1: %2 MiB residentes em repouso").arg(Nome).arg(MemoriaResidenteKB() / 1024));
    const TMedicao medicao;
    Sincronizar();
    TResultado r = medicao.EncerrarAcimaDoRepouso(Id, Nome);
    r.Linhas = 1;
    r.Bytes = kTamanho;
    return r;
}

void Executar()
{
    servidor = ConexaoAdministrativa();
    Ativar();
    Progresso(QStringLiteral("criando o anexo de %1 MiB").arg(kTamanho / (1024 * 1024)));
    const QByteArray md5 = CriarOrdemComAnexo();

    const TResultado envio =
        MedirExecucao(QStringLiteral("anexo_envio"), QStringLiteral("envio de um anexo de 300 MB"));
    ConferirServidor(md5);
    ImprimirResultado(envio);

    // The second device: a data folder and data module of its own. The first one's connections
    // close before, so that only the second one's memory moves in its run.
    dm->conexao_Remota.close();
    dm->conexao.close();
    QTemporaryDir pasta;
    qputenv("TARVIK_HOME", pasta.path().toUtf8());
    Tdm segundo;
    Tdm* const primeiro = std::exchange(dm, &segundo);
    const auto devolver = qScopeGuard([primeiro] { dm = primeiro; });
    Exigir(TStartupController::AtivarEmpresaComCNPJ(kCnpjDemo, ZeroDateTime()), QStringLiteral("activation failed"));
    malloc_trim(0);
    const TResultado recebimento =
        MedirExecucao(QStringLiteral("anexo_recebimento"), QStringLiteral("recebimento de um anexo de 300 MB"));
    ConferirDispositivo(md5);
    ImprimirResultado(recebimento);
    segundo.conexao_Remota.close();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("TARVIK_PAUSE_SCALE", "0");
    // The devices of this company take attachments this large; a device over its limit would set
    // the file aside before fetching a byte of it.
    qputenv("TARVIK_ANEXO_LIMITE_MB", "400");
    return ExecutarNoDispositivo(argc, argv, "AnexoGrandeBench", Executar, [] { servidor.reset(); });
}
