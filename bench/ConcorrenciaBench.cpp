// A company's technicians all synchronising at 8 o'clock: N devices (processes of this program,
// each with its own data folder and its own technician) make 40 new orders with 5 items each, then
// run the synchronisation at the same moment against the one benchmark server. The same is done
// with N other devices one after another. The table compares the wall time of the N at once with
// the sum of the N one after another, and the note gives the spread of the single runs.
//   ConcorrenciaBench [N]            the measurement (default 50 devices)
//   ConcorrenciaBench --aparelho K   one device (started by the measurement): prints PRONTO when its
//                                    orders are made, waits for a line on standard input, runs,
//                                    prints FIM <ms> <failures>
#include "BancoCentral.h"
#include "CargaOrdens.h"
#include "Medicao.h"
#include "ModuloDeDados.h"

#include "controllers/DispositivoController.h"
#include "controllers/OrdemServicoController.h"
#include "controllers/OrdemServicoItensController.h"
#include "controllers/StartupController.h"
#include "db/SenhaProtegida.h"
#include "db/Tdm.h"
#include "sync/ThreadSincronizacao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A day's work per device: 40 orders, so 240 rows with their items.
constexpr int kOrdensPorAparelho = 40;
constexpr int kItensPorOrdem = 5;

// Pads K to four digits: 7 gives {BENCH-TECNICO-0007}. CadastrarTecnicos registers the same uuid
// for the same number.
QString TecnicoDoAparelho(int K)
{
    return QStringLiteral("{BENCH-TECNICO-%1}").arg(K, 4, 10, QLatin1Char('0'));
}

void Exigir(bool condicao, const QString& falha)
{
    if (!condicao)
        throw std::runtime_error(falha.toStdString());
}

// One device: bound to the company, a day's orders of its technician made, then one run when told.
void Aparelho(int K)
{
    const QString tecnico = TecnicoDoAparelho(K);
    // The catalogue is read over a separate admin connection, which is released before activation
    // so that only the device's own connections remain open for the run.
    std::unique_ptr<TMySqlConnection> servidor = ConexaoAdministrativa();
    const carga::TCadastro cadastro = carga::LerCadastro(*servidor);
    servidor.reset();
    Exigir(TStartupController::AtivarEmpresaComCNPJ(kCnpjDemo, ZeroDateTime()), QStringLiteral("activation failed"));
    const QString chave = TDispositivoController::GetDispositivoKey(kEmpresaDemo);
    for (int o = 0; o < kOrdensPorAparelho; ++o) {
        TOrdemServico ordem;
        ordem.EmpresaID = kEmpresaDemo;
        ordem.Tecnico_Uuid = tecnico;
        ordem.Cliente_Uuid = carga::ClienteDaOrdem(cadastro, o);
        ordem.Descricao = QStringLiteral("Aparelho %1, ordem %2").arg(K).arg(o + 1);
        ordem.Status = QStringLiteral("ABERTA");
        ordem.Created_by = chave;
        Exigir(TOrdemServicoController::Salvar(ordem), QStringLiteral("saving an order failed"));
    }
    // Every order in the device's local file gets items, with its row position o choosing the
    // products.
    const TMemTable ordens = dm->conexao.query(QStringLiteral("SELECT ordem_uuid FROM ordem_servico"));
    for (int o = 0; o < ordens.rowCount(); ++o)
        for (int i = 0; i < kItensPorOrdem; ++i) {
            const carga::TItem item = carga::ItemDaOrdem(cadastro, o, i);
            Exigir(TItemServicoController::Inserir(ordens.asString(o, QStringLiteral("ordem_uuid")), item.Produto.Uuid,
                                                   item.Produto.Tipo, item.Produto.Descricao, item.Quantidade,
                                                   item.Produto.ValorUnitario),
                   QStringLiteral("saving an item failed"));
        }

    // The flush is needed because stdout is a pipe to the parent, which waits for this word before
    // telling the device to go.
    std::printf("PRONTO\n");
    std::fflush(stdout);
    std::string vai;
    // Blocks until the parent writes a line; its content is ignored.
    std::getline(std::cin, vai);

    // The clock covers only the synchronisation run, not the preparation or the wait.
    QElapsedTimer relogio;
    relogio.start();
    int falhas = 0;
    TThreadSincronizacao execucao(kEmpresaDemo, tecnico, TGruposSincronizacao{},
                                  [&falhas](const QString& Msg, TMsgDlgType Kind) {
                                      // Only errors and warnings count as failures; information
                                      // messages are ignored.
                                      if (Kind == mtError || Kind == mtWarning) {
                                          ++falhas;
                                          std::fprintf(stderr, "aparelho: %s\n", Msg.toUtf8().constData());
                                      }
                                  },
                                  {});
    execucao.start();
    execucao.wait();
    if (execucao.TerminouComErro())
        ++falhas;
    // The single line Colher parses: FIM, the milliseconds, then the failure count.
    std::printf("FIM %lld %d\n", static_cast<long long>(relogio.elapsed()), falhas);
    std::fflush(stdout);
}

// The devices' technicians, as the back office registers them (one password digest for all).
void CadastrarTecnicos(TMySqlConnection& Servidor, int N)
{
    // The digest is made once and shared by every technician, because generating it is
    // deliberately slow.
    const QString digesto = SenhaProtegida::Gerar(QStringLiteral("1234"));
    // INSERT IGNORE lets a rerun against a database that already has these technicians go on.
    // Their funcionario_id values start at 1000.
    for (int k = 0; k < N; ++k)
        Servidor.exec(QStringLiteral("INSERT IGNORE INTO funcionario (empresa_id, funcionario_id, funcionario_uuid, "
                                     "Nome, Tipo_Funcao, Sit_Desativado, Sit_Qorda, Qorda_Pass, Acessa_Tovra, email) "
                                     "VALUES (:empresa, :numero, :uuid, :nome, 'TECNICO', 0, 1, :digesto, 1, :email)"),
                      {{QStringLiteral("empresa"), kEmpresaDemo},
                       {QStringLiteral("digesto"), digesto},
                       {QStringLiteral("numero"), 1000 + k},
                       {QStringLiteral("uuid"), TecnicoDoAparelho(k)},
                       {QStringLiteral("nome"), QStringLiteral("Técnico de bancada %1").arg(k)},
                       {QStringLiteral("email"), QStringLiteral("bancada%1@tarvik.com.br").arg(k)}});
}

struct TAparelhoEmExecucao {
    std::unique_ptr<QProcess> Processo;
    // Stays at -1, and Falhas at 0, when the device does not conclude.
    qint64 Ms = -1;
    int Falhas = 0;
    bool Concluiu = false; // the run ended and reported, the process exited cleanly
};

// Starts the devices first..first+n-1 and waits until each has made its orders.
std::vector<TAparelhoEmExecucao> Preparar(int Primeiro, int N)
{
    // All processes are started before any is waited on, so the devices prepare in parallel; they
    // are then checked in order.
    std::vector<TAparelhoEmExecucao> aparelhos(static_cast<size_t>(N));
    for (int k = 0; k < N; ++k) {
        auto& a = aparelhos[static_cast<size_t>(k)];
        a.Processo = std::make_unique<QProcess>();
        // The children's stderr passes through to this process's stderr, while stdout is kept to
        // read PRONTO and FIM.
        a.Processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        a.Processo->start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--aparelho"), QString::number(Primeiro + k)});
    }
    for (auto& a : aparelhos) {
        QByteArray saida;
        // Keeps reading until PRONTO arrives. If 300 s pass with no output, the wait fails and the
        // device is reported as not ready.
        while (!saida.contains("PRONTO") && a.Processo->waitForReadyRead(300000))
            saida += a.Processo->readAllStandardOutput();
        Exigir(saida.contains("PRONTO"), QStringLiteral("a device did not get ready"));
    }
    return aparelhos;
}

// Waits for one device's run to end and reads what it printed.
void Colher(TAparelhoEmExecucao& A)
{
    // Allows up to 600 s for the run and the process exit.
    const bool terminou = A.Processo->waitForFinished(600000);
    // Expects exactly three space-separated parts after trimming the trailing newline; anything
    // else counts as not concluded.
    const QList<QByteArray> partes = A.Processo->readAllStandardOutput().trimmed().split(' ');
    A.Concluiu = terminou && A.Processo->exitStatus() == QProcess::NormalExit && A.Processo->exitCode() == 0 &&
                 partes.size() == 3 && partes.at(0) == "FIM";
    if (!A.Concluiu) {
        Progresso(QStringLiteral("um aparelho não concluiu a sua sincronização"));
        // The device is killed and reaped so that no process outlives the measurement.
        A.Processo->kill();
        A.Processo->waitForFinished();
        return;
    }
    A.Ms = partes.at(1).toLongLong();
    A.Falhas = partes.at(2).toInt();
}

// Takes the vector by value so it can sort its own copy. The quantile index is floor(q·(n−1)):
// with 50 runs, p90 reads index floor(0.9×49) = 44, and the result is in seconds.
QString Distribuicao(std::vector<qint64> Ms)
{
    if (Ms.empty())
        return QStringLiteral("nenhuma execução concluída");
    std::sort(Ms.begin(), Ms.end());
    const auto quantil = [&Ms](double q) { return double(Ms.at(size_t(q * double(Ms.size() - 1)))) / 1000; };
    return QStringLiteral("execuções individuais: mínimo %1 s, mediana %2 s, p90 %3 s, máximo %4 s")
        .arg(quantil(0), 0, 'f', 1)
        .arg(quantil(0.5), 0, 'f', 1)
        .arg(quantil(0.9), 0, 'f', 1)
        .arg(quantil(1), 0, 'f', 1);
}

void Medir(int N)
{
    std::unique_ptr<TMySqlConnection> servidor = ConexaoAdministrativa();
    // Registers 2N technicians: numbers 0..N−1 serve the simultaneous round and N..2N−1 the
    // sequential one, so the two rounds never share a technician.
    CadastrarTecnicos(*servidor, 2 * N);

    Progresso(QStringLiteral("preparando %1 aparelhos para a execução em sequência").arg(N));
    std::vector<TAparelhoEmExecucao> sequencia = Preparar(N, N);
    qint64 somaMs = 0;
    int falhas = 0;
    std::vector<qint64> individuais;
    // Each device is told and collected before the next starts, so somaMs is the sum of single
    // runs, including the parent's wait for each exit.
    for (auto& a : sequencia) {
        QElapsedTimer relogio;
        relogio.start();
        a.Processo->write("VAI\n");
        a.Processo->waitForBytesWritten();
        Colher(a);
        somaMs += relogio.elapsed();
        falhas += a.Falhas;
        if (a.Concluiu)
            individuais.push_back(a.Ms);
    }
    TResultado emSequencia;
    emSequencia.Id = QStringLiteral("seq");
    emSequencia.Nome = QStringLiteral("%1 aparelhos, um após o outro").arg(N);
    emSequencia.Segundos = double(somaMs) / 1000;
    // Counts orders plus items for every device: with 50 devices, 50 × 40 × 6 = 12,000.
    emSequencia.Linhas = qint64(N) * kOrdensPorAparelho * (1 + kItensPorOrdem);
    emSequencia.Nota = QStringLiteral("%1 falhas; ").arg(falhas) + Distribuicao(individuais);
    ImprimirResultado(emSequencia);

    Progresso(QStringLiteral("preparando %1 aparelhos para a execução simultânea").arg(N));
    // Devices 0..N−1, prepared fully before the clock starts.
    std::vector<TAparelhoEmExecucao> juntos = Preparar(0, N);
    QElapsedTimer relogio;
    relogio.start();
    // QProcess writes when it waits: each device is told before the next one is.
    for (auto& a : juntos) {
        a.Processo->write("VAI\n");
        a.Processo->waitForBytesWritten();
    }
    falhas = 0;
    int concluidos = 0;
    individuais.clear();
    // The wall clock keeps running while the devices are collected in order, so it stops only
    // after the last of them has ended.
    for (auto& a : juntos) {
        Colher(a);
        falhas += a.Falhas;
        if (a.Concluiu) {
            ++concluidos;
            individuais.push_back(a.Ms);
        }
    }
    TResultado simultaneos;
    simultaneos.Id = QStringLiteral("simult");
    simultaneos.Nome = QStringLiteral("%1 aparelhos ao mesmo tempo").arg(N);
    simultaneos.Segundos = double(relogio.elapsed()) / 1000;
    simultaneos.Linhas = emSequencia.Linhas;
    simultaneos.Referencia = QStringLiteral("seq");
    // Repeated order ids anywhere in the company: the row count minus the distinct ids, so zero
    // means every order got its own number.
    const qint64 repetidos = servidor
                                 ->scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT id) FROM ordem_servico "
                                                         "WHERE empresa_id = :empresa"),
                                          {{QStringLiteral("empresa"), kEmpresaDemo}})
                                 .toLongLong();
    simultaneos.Nota =
        QStringLiteral("%1 falhas; números de OS repetidos na empresa: %2; ").arg(falhas).arg(repetidos) +
        Distribuicao(individuais);
    ImprimirResultado(simultaneos);
    // The simultaneous wall time over the sequential sum; the goal asks for at most 1.0.
    const double razao = simultaneos.Segundos / emSequencia.Segundos;
    ImprimirMeta(6, QStringLiteral("%1 aparelhos da empresa ao mesmo tempo").arg(N),
                 QStringLiteral("%1 de %2 concluídos, %3 erros, %4 números repetidos; %5× o tempo em sequência")
                     .arg(concluidos)
                     .arg(N)
                     .arg(falhas)
                     .arg(repetidos)
                     .arg(razao, 0, 'f', 2),
                 QStringLiteral("todos concluídos, 0 erros, números únicos; ≤ 1,0×"),
                 concluidos == N && falhas == 0 && repetidos == 0 && razao <= 1.0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("TARVIK_PAUSE_SCALE", "0");
    // A child started by Preparar, which passes the device's number as the second argument.
    if (argc >= 3 && std::string(argv[1]) == "--aparelho") {
        const int k = std::atoi(argv[2]);
        return ExecutarNoDispositivo(argc, argv, "ConcorrenciaBench", [k] { Aparelho(k); });
    }
    // Defaults to 50 devices; any count below 1, or one that is not a number, becomes 1.
    const int n = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 50;
    return ExecutarNoDispositivo(argc, argv, "ConcorrenciaBench", [n] { Medir(n); });
}
