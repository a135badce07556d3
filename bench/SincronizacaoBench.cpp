// The synchronisation run at the scale of a busy device: the device bound to the demo company
// creates 2,000 orders with 10,000 items and 200 photographs of 1 MB through the controllers; a
// first run sends them, a second run with nothing changed must send nothing. Each run is the real
// TThreadSincronizacao on its own thread against the benchmark's MariaDB, pauses scaled to 0.
//   SincronizacaoBench [ESCALA]   ESCALA times the orders and items (default 1), the same photographs;
// above 1 the rows' ids get the scale as a suffix, and the unchanged second run is left out.
#include "BancoCentral.h"
#include "CargaOrdens.h"
#include "Medicao.h"
#include "ModuloDeDados.h"

#include "controllers/DispositivoController.h"
#include "controllers/OrdemServicoController.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "controllers/OrdemServicoItensController.h"
#include "controllers/StartupController.h"
#include "db/Tdm.h"
#include "sync/ThreadSincronizacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<TMySqlConnection> servidor;
carga::TTamanho tamanho;
// One second more than the margin the run keeps before each group's mark.
constexpr unsigned long kMargemMarca = 61;

// What one run reported: its failures, if any, and how long each step took (the steps are the
// progress texts ending in "...").
struct TExecucao {
    QStringList Falhas;
    QList<QPair<QString, qint64>> PassosMs;
    int AnexosMovidos = 0; // sent plus received
};

// A run of every group, as the synchronisation screen starts it.
TExecucao Sincronizar()
{
    TExecucao e;
    QList<QPair<QString, qint64>> inicios;
    QElapsedTimer relogio;
    relogio.start();
    TThreadSincronizacao execucao(kEmpresaDemo, kTecnicoDemo, TGruposSincronizacao{},
                                  [&](const QString& Msg, TMsgDlgType Kind) {
                                      if (Kind != mtInformation)
                                          e.Falhas << Msg;
                                      else if (Msg.endsWith(QLatin1String("...")))
                                          inicios.append({Msg, relogio.elapsed()});
                                  },
                                  {});
    execucao.start();
    execucao.wait();
    if (execucao.TerminouComErro())
        e.Falhas << execucao.ErroFatal();
    const auto& anexos = execucao.Resumo().Contagem(TTipoRegistroSinc::Anexo);
    e.AnexosMovidos = anexos.Enviados + anexos.Recebidos;
    inicios.append({QString(), relogio.elapsed()});
    for (int i = 0; i + 1 < inicios.size(); ++i) {
        e.PassosMs.append({inicios.at(i).first, inicios.at(i + 1).second - inicios.at(i).second});
        Progresso(QStringLiteral("%1 ms  %2").arg(e.PassosMs.last().second, 6).arg(e.PassosMs.last().first));
    }
    return e;
}

// A row's id and name at this scale.
QString Id(const QString& Base)
{
    return tamanho.Escala == 1 ? Base : QStringLiteral("%1_%2x").arg(Base).arg(tamanho.Escala);
}

QString Nome(const QString& Base)
{
    return tamanho.Escala == 1 ? Base : QStringLiteral("%1, %2× ordens e itens").arg(Base).arg(tamanho.Escala);
}

void Exigir(bool condicao, const QString& falha)
{
    if (!condicao)
        throw std::runtime_error(falha.toStdString());
}

void CriarCarga(const carga::TCadastro& cadastro)
{
    const QString chave = TDispositivoController::GetDispositivoKey(kEmpresaDemo);
    for (int o = 0; o < tamanho.Ordens(); ++o) {
        TOrdemServico ordem;
        ordem.EmpresaID = kEmpresaDemo;
        ordem.Tecnico_Uuid = kTecnicoDemo;
        ordem.Cliente_Uuid = carga::ClienteDaOrdem(cadastro, o);
        ordem.Descricao = carga::DescricaoOrdem(o);
        ordem.Status = QStringLiteral("ABERTA");
        ordem.Created_by = chave;
        Exigir(TOrdemServicoController::Salvar(ordem), QStringLiteral("saving order %1 failed").arg(o + 1));
        if ((o + 1) % 5000 == 0)
            Progresso(QStringLiteral("%1 ordens criadas no dispositivo").arg(o + 1));
    }
    // The device's orders in the order they were saved (the new ones came after the downloaded ones).
    const TMemTable ordens = dm->conexao.query(
        QStringLiteral("SELECT ordem_uuid FROM ordem_servico WHERE id = 0 OR id IS NULL ORDER BY rowid"));
    Exigir(ordens.rowCount() == tamanho.Ordens(), QStringLiteral("the device lacks orders after saving them"));
    for (int o = 0; o < tamanho.Ordens(); ++o) {
        const QString uuid = ordens.asString(o, QStringLiteral("ordem_uuid"));
        for (int i = 0; i < carga::kItensPorOrdem; ++i) {
            const carga::TItem item = carga::ItemDaOrdem(cadastro, o, i);
            Exigir(TItemServicoController::Inserir(uuid, item.Produto.Uuid, item.Produto.Tipo, item.Produto.Descricao,
                                                   item.Quantidade, item.Produto.ValorUnitario),
                   QStringLiteral("saving an item of order %1 failed").arg(o + 1));
        }
        if (tamanho.OrdemTemAnexo(o))
            Exigir(TOrdemServicoIAnexosController::Inserir(uuid, QStringLiteral("foto"), carga::DescricaoAnexo(o),
                                                           carga::Anexo(o)),
                   QStringLiteral("saving the photo of order %1 failed").arg(o + 1));
        if ((o + 1) % 5000 == 0)
            Progresso(QStringLiteral("itens e fotos de %1 ordens criados no dispositivo").arg(o + 1));
    }
}

qint64 NoServidor(const QString& sql)
{
    return servidor->scalar(sql, {{QStringLiteral("chave"), TDispositivoController::GetDispositivoKey(kEmpresaDemo)}})
        .toLongLong();
}

// Everything the device created is on the server, numbered, with every byte of the photographs.
void ConferirServidor()
{
    const QString ordensDoDispositivo =
        QStringLiteral("SELECT ordem_uuid FROM ordem_servico WHERE created_by = :chave AND id > 0");
    Exigir(NoServidor(QStringLiteral("SELECT COUNT(*) FROM (%1) o").arg(ordensDoDispositivo)) == tamanho.Ordens(),
           QStringLiteral("the server lacks orders"));
    Exigir(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens WHERE ordem_uuid IN (%1)")
                          .arg(ordensDoDispositivo)) == tamanho.Itens(),
           QStringLiteral("the server lacks items"));
    Exigir(NoServidor(QStringLiteral("SELECT SUM(LENGTH(arquivo_anexo)) FROM ordem_servico_anexos "
                                     "WHERE ordem_uuid IN (%1)")
                          .arg(ordensDoDispositivo)) == carga::kBytesAnexos,
           QStringLiteral("the server lacks attachment bytes"));
}

// The row of a measured run, and the attachments it moved.
TResultado MedirExecucao(const QString& Id, const QString& Nome, int* AnexosMovidos = nullptr)
{
    const TAtividadeServidor antes = TAtividadeServidor::Ler(*servidor);
    const TMedicao medicao;
    const TExecucao execucao = Sincronizar();
    TResultado r = medicao.Encerrar(Id, Nome);
    const TAtividadeServidor atividade = TAtividadeServidor::Ler(*servidor) - antes;
    Exigir(execucao.Falhas.isEmpty(),
           QStringLiteral("the run reported: ") + execucao.Falhas.join(QStringLiteral(" | ")));
    r.Linhas = atividade.LinhasGravadas;
    r.Bytes = atividade.BytesRecebidos;
    if (AnexosMovidos)
        *AnexosMovidos = execucao.AnexosMovidos;
    r.Nota = atividade.Descricao();
    // Where the time went: the steps that took a tenth of the run and a tenth of a second or more.
    for (const auto& [passo, ms] : execucao.PassosMs) {
        if (ms >= 100 && ms * 10 >= qint64(r.Segundos * 1000))
            r.Nota += QStringLiteral("; \"%1\" %2 s").arg(passo).arg(double(ms) / 1000, 0, 'f', 1);
    }
    return r;
}

void Executar()
{
    servidor = ConexaoAdministrativa();
    const carga::TCadastro cadastro = carga::LerCadastro(*servidor);

    // A device in use: bound to the company, its catalogue, clients and the technician's orders received.
    Exigir(TStartupController::AtivarEmpresaComCNPJ(kCnpjDemo, ZeroDateTime()), QStringLiteral("activation failed"));
    const TExecucao inicial = Sincronizar();
    Exigir(inicial.Falhas.isEmpty(),
           QStringLiteral("the first download failed: ") + inicial.Falhas.join(QStringLiteral(" | ")));

    {
        const TMedicao medicao;
        CriarCarga(cadastro);
        TResultado r =
            medicao.Encerrar(Id(QStringLiteral("criar")), Nome(QStringLiteral("criação no dispositivo (controllers)")));
        r.Linhas = tamanho.Linhas();
        r.Bytes = carga::kBytesAnexos;
        r.Nota = QStringLiteral("%1 ordens, %2 itens, %3 fotos no SQLite local")
                     .arg(tamanho.Ordens())
                     .arg(tamanho.Itens())
                     .arg(carga::kAnexos);
        ImprimirResultado(r);
    }

    // Each group's mark is put a minute before the server clock read at the start of the run (a
    // safety margin), so rows changed in the minute before a run are fetched once more by the next
    // one. The orders are made more than a minute before the first run, as a day's work is. What
    // the first run sends, the server stamps as it arrives, so the second run meets it again: the
    // orders and items come back as upserts of the device's own rows, the photos by their listing
    // only, without their bytes.
    Progresso(QStringLiteral("aguardando %1 s").arg(kMargemMarca));
    QThread::sleep(kMargemMarca);

    Progresso(QStringLiteral("primeira sincronização"));
    TResultado primeira =
        MedirExecucao(Id(QStringLiteral("sinc1")), Nome(QStringLiteral("1ª sincronização (tudo novo)")));
    ConferirServidor();
    primeira.Referencia = tamanho.Escala == 1 ? QStringLiteral("base") : QStringLiteral("sinc1");
    ImprimirResultado(primeira);
    if (tamanho.Escala != 1)
        return;

    Progresso(QStringLiteral("segunda sincronização"));
    int anexosMovidos = 0;
    TResultado segunda =
        MedirExecucao(QStringLiteral("sinc2"), QStringLiteral("2ª sincronização (nada mudou)"), &anexosMovidos);
    segunda.Referencia = QStringLiteral("sinc1");
    ImprimirResultado(segunda);
    ImprimirMeta(5, QStringLiteral("2ª sincronização sem mudanças"),
                 QStringLiteral("%1 linhas gravadas no servidor, %2 anexos enviados ou recebidos")
                     .arg(segunda.Linhas)
                     .arg(anexosMovidos),
                 QStringLiteral("0 linhas, 0 anexos"), segunda.Linhas == 0 && anexosMovidos == 0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("TARVIK_PAUSE_SCALE", "0");
    if (argc > 1)
        tamanho.Escala = std::max(1, std::atoi(argv[1]));
    return ExecutarNoDispositivo(argc, argv, "SincronizacaoBench", Executar, [] { servidor.reset(); });
}
