#include "sync/ThreadSincronizacao.h"

#include "common/Pausa.h"
#include "controllers/AlteracoesPendentesController.h"
#include "controllers/ChecklistController.h"
#include "controllers/ClienteController.h"
#include "controllers/ConfigLocalController.h"
#include "controllers/DispositivoController.h"
#include "controllers/FuncionarioController.h"
#include "controllers/OrdemServicoController.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "controllers/OrdemServicoItensController.h"
#include "controllers/ProdutosServicosController.h"
#include "controllers/PendenciasSincController.h"
#include "controllers/ServerController.h"
#include "controllers/UltimaSincronizacaoController.h"
#include "db/DateTimeUtil.h"

#include <exception>

namespace {

// Each progress text stays on screen at least this long.
constexpr int kPausaPasso = 500;

// Rows the server committed late, or within the same second as the clock was read, are fetched
// again at the next run; the downloads store by upsert, so fetching a row twice is harmless.
constexpr int kMargemMarcaSegundos = 60;

} // namespace

TThreadSincronizacao::TThreadSincronizacao(int EmpresaID, const QString& FuncionarioUUID,
                                           const TGruposSincronizacao& Grupos, TNotificaCallback Notifica,
                                           std::function<void()> OcultarLoading)
    : FEmpresa_id(EmpresaID), FFuncionario_uuid(FuncionarioUUID), FGrupos(Grupos), FNotifica(std::move(Notifica)),
      FOcultarLoading(std::move(OcultarLoading)), N([this](const QString& Msg, TMsgDlgType Kind) {
          if (Kind == mtError)
              vFalhaConexao = 1;
          if ((Kind == mtError || Kind == mtWarning) && FMotivo.isEmpty())
              FMotivo = Msg;
          Notificar(FNotifica, Msg, Kind);
      })
{
}

void TThreadSincronizacao::run()
{
    Protegido([this] {
        const TResumoSincronizacao::TEscopo escopo(FResumo);
        Executar();
    });
    Protegido([this] { Encerrar(); });
}

void TThreadSincronizacao::Protegido(const std::function<void()>& Etapa)
{
    // Nothing may leave a thread's run function: an error ends the run and is kept for the screen.
    try {
        Etapa();
    } catch (const std::exception& e) {
        if (!FTerminouComErro)
            FErroFatal = QString::fromUtf8(e.what());
        FTerminouComErro = true;
    } catch (...) {
        FTerminouComErro = true;
    }
}

void TThreadSincronizacao::Encerrar()
{
    if (!FConcluida) {
        TAguardandoEnvio aguardando;
        TAlteracoesPendentesController::GetPorTipo(FEmpresa_id, FFuncionario_uuid, aguardando);
        FResumo.setInterrompida(MotivoInterrupcao(), aguardando);
    }
    // Whatever the run reached, the list shows every record that still waits, from this run or before.
    FResumo.setPendencias(TPendenciasSincController::Listar(FFuncionario_uuid));
    const TResumoSincronizacao::TContagem& ordens = FResumo.Contagem(TTipoRegistroSinc::Ordem);
    TUltimaSincronizacaoController::Registrar(FFuncionario_uuid,
                                              {NowUtc(), FConcluida, ordens.Enviados, ordens.Recebidos});
}

QString TThreadSincronizacao::MotivoInterrupcao() const
{
    QString motivo = FMotivo.isEmpty() ? FErroFatal : FMotivo;
    // The models' "Erro:" and line breaks are for a dialog; the summary reads one line.
    motivo = motivo.simplified();
    if (motivo.startsWith(QStringLiteral("Erro:")))
        motivo = motivo.mid(5).trimmed();
    return motivo.isEmpty() ? QStringLiteral("erro inesperado") : motivo;
}

void TThreadSincronizacao::Mostrar(const QString& Texto)
{
    Notificar(FNotifica, Texto, mtInformation);
}

bool TThreadSincronizacao::ExecutarGrupo(const QString& Chave, const QList<TPasso>& Passos)
{
    // The server stamps updated_on with its own clock, so the next mark must come from that clock,
    // read before anything of the group is fetched.
    // Only here is a mark written, once the group's last step is done: a run that stops anywhere in
    // the group, even killed with the device, leaves the mark where it was, and the next run fetches
    // the whole window again.
    QDateTime horaServidor;
    const bool temHoraServidor = TServerController::GetDataHoraServer(horaServidor);
    const QDateTime marca = TConfigLocalController::ObterSync(Chave, FFuncionario_uuid);

    for (const TPasso& passo : Passos) {
        Mostrar(passo.Texto);
        Pausa(kPausaPasso);
        if (!passo.Operacao(marca) || vFalhaConexao == 1) {
            if (FMotivo.isEmpty())
                FMotivo = QStringLiteral("a etapa \"%1\" não foi concluída").arg(passo.Texto);
            return false;
        }
    }
    if (temHoraServidor)
        TConfigLocalController::AtualizarSync(Chave, FFuncionario_uuid, horaServidor.addSecs(-kMargemMarcaSegundos));
    return true;
}

void TThreadSincronizacao::Executar()
{
    Pausa(kPausaPasso);
    Mostrar(QStringLiteral("Iniciando sincronização..."));
    // A connection left open since start-up may have been dropped while the device sat idle.
    TServerController::VerificarConexao();

    const int E = FEmpresa_id;
    const QString& F = FFuncionario_uuid;
    const QString K = TDispositivoController::GetDispositivoKey(E);

    if (FGrupos.Funcionarios &&
        !ExecutarGrupo(QStringLiteral("funcionario"),
                       {{QStringLiteral("baixando funcionários..."), [&](const QDateTime& marca) {
                             return TFuncionarioController::SincronizarFuncionarios(E, marca, N);
                         }}}))
        return;

    if (FGrupos.Clientes &&
        !ExecutarGrupo(
            QStringLiteral("clientes"),
            {{QStringLiteral("Enviando novos clientes..."),
              [&](const QDateTime& marca) { return TClienteController::UploadClientesNaoEnviados(E, marca, N); }},
             {QStringLiteral("Enviando alteração de clientes..."),
              [&](const QDateTime& marca) { return TClienteController::AtualizarClientesModificados(E, marca, N); }},
             {QStringLiteral("Recebendo clientes..."),
              [&](const QDateTime& marca) { return TClienteController::SincronizarClientes(E, marca, N); }}}))
        return;

    if (FGrupos.ProdutosServicos &&
        !ExecutarGrupo(QStringLiteral("produto_servico"),
                       {{QStringLiteral("baixando Produtos e serviços..."), [&](const QDateTime& marca) {
                             return TProdutosServicosController::SincronizarProdutosServicos(E, marca, N);
                         }}}))
        return;

    // The checklist templates and custom fields belong to the company's catalogue, with a mark of
    // their own.
    if (FGrupos.ProdutosServicos &&
        !ExecutarGrupo(QStringLiteral("checklists"),
                       {{QStringLiteral("baixando checklists e campos personalizados..."),
                         [&](const QDateTime& marca) { return TChecklistController::SincronizarModelos(E, marca, N); }}}))
        return;

    if (FGrupos.Ordens &&
        !ExecutarGrupo(QStringLiteral("ordens"),
                       {{QStringLiteral("Conferindo as ordens do técnico..."),
                         [&](const QDateTime&) { return TOrdemServicoController::ConferirReatribuidas(E, F, K, N); }},
                        {QStringLiteral("Enviando exclusões..."),
                         [&](const QDateTime&) { return TOrdemServicoController::EnviarExclusoes(F, N); }},
                        {QStringLiteral("Enviando ordens de serviço..."),
                         [&](const QDateTime&) { return TOrdemServicoController::EnviarOrdensLocais(E, K, F, N); }},
                        {QStringLiteral("Enviando ordens de serviço alteradas..."),
                         [&](const QDateTime& marca) {
                             return TOrdemServicoController::SincronizarOrdensAtualizadas(E, F, K, marca, N);
                         }},
                        {QStringLiteral("Baixando ordens de serviço..."),
                         [&](const QDateTime& marca) { return TOrdemServicoController::Sincronizar(E, F, marca, N); }},
                        {QStringLiteral("Recebendo exclusões..."),
                         [&](const QDateTime& marca) {
                             return TOrdemServicoController::ReceberExclusoes(E, F, K, marca, N);
                         }},
                        {QStringLiteral("Enviando Itens dos serviços..."),
                         [&](const QDateTime&) { return TItemServicoController::UploadItensNaoEnviados(E, F, K, N); }},
                        {QStringLiteral("sincronizando Itens dos serviços..."),
                         [&](const QDateTime& marca) {
                             return TItemServicoController::SincronizarItensAtualizados(E, F, marca, N);
                         }},
                        {QStringLiteral("Enviando checklists e campos das ordens..."),
                         [&](const QDateTime&) { return TChecklistController::EnviarRespostas(F, K, N); }},
                        {QStringLiteral("Recebendo checklists e campos das ordens..."),
                         [&](const QDateTime& marca) {
                             return TChecklistController::ReceberRespostas(E, F, marca, N);
                         }},
                        {QStringLiteral("Enviando Anexos dos serviços..."),
                         [&](const QDateTime&) {
                             return (!FAntesDosAnexos || FAntesDosAnexos(N)) &&
                                    TOrdemServicoIAnexosController::UploadAnexosNaoEnviados(E, F, K, N);
                         }},
                        {QStringLiteral("Sincronizando Anexos dos serviços..."), [&](const QDateTime& marca) {
                             return TOrdemServicoIAnexosController::SincronizarAnexosAtualizados(E, F, marca, N);
                         }}}))
        return;

    FConcluida = true;
    Pausa(kPausaPasso);
    if (FOcultarLoading)
        FOcultarLoading();
}
