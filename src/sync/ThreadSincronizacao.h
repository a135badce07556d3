#pragma once

#include "models/BaseModel.h"
#include "sync/ResumoSincronizacao.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

// The groups the technician chose on the synchronisation screen.
struct TGruposSincronizacao {
    bool Funcionarios = true;
    bool Clientes = true;
    bool ProdutosServicos = true;
    bool Ordens = true;
};

// One synchronisation run: the fixed chain of downloads and uploads of the chosen groups, on a
// thread of its own. It never touches a widget: progress, warnings and failures go to Notifica
// (the screen hands them to the UI thread) and the end of the run to OcultarLoading.
// The chain stops at the first step that returns false or reports an error.
class TThreadSincronizacao : public QThread {
    Q_OBJECT
public:
    TThreadSincronizacao(int EmpresaID, const QString& FuncionarioUUID, const TGruposSincronizacao& Grupos,
                         TNotificaCallback Notifica, std::function<void()> OcultarLoading);

    // Runs just before the attachments go up, once the orders have their numbers (the screen makes
    // again there the reports attached before their order had a number). False stops the run. Set
    // it before the run starts.
    void AntesDosAnexos(std::function<bool(const TNotificaCallback&)> Preparar) { FAntesDosAnexos = std::move(Preparar); }

    // 1 as soon as any step reported an error-kind notification. Read it after the thread ended.
    int FalhaConexao() const { return vFalhaConexao; }
    // Whether an error raised by an operation ended the run, and its message. Read after the thread ended.
    bool TerminouComErro() const { return FTerminouComErro; }
    QString ErroFatal() const { return FErroFatal; }
    // What the run sent and received, and every record waiting. Read after the thread ended.
    const TResumoSincronizacao& Resumo() const { return FResumo; }

protected:
    void run() override;

private:
    // One step of the chain: its progress text and the operation, given the group's mark.
    struct TPasso {
        QString Texto;
        std::function<bool(const QDateTime& Marca)> Operacao;
    };

    // Runs one part of the run, keeping an error it raises as the run's fatal error.
    void Protegido(const std::function<void()>& Etapa);
    void Executar();
    bool ExecutarGrupo(const QString& Chave, const QList<TPasso>& Passos);
    void Mostrar(const QString& Texto);
    // After the run, however it ended: the summary gets what waits, and the run is kept as the
    // technician's last.
    void Encerrar();
    // Why the run stopped, in a line the summary can show.
    QString MotivoInterrupcao() const;

    const int FEmpresa_id;
    const QString FFuncionario_uuid;
    const TGruposSincronizacao FGrupos;
    const TNotificaCallback FNotifica;
    const std::function<void()> FOcultarLoading;
    std::function<bool(const TNotificaCallback&)> FAntesDosAnexos;
    // What every operation of the run reports through: errors set the failure flag first.
    const TNotificaCallback N;
    std::atomic<int> vFalhaConexao{0};
    // Written and read on the run's thread only, then read after it ended.
    bool FConcluida = false;
    QString FMotivo; // the first failure or refusal reported, or the step that stopped the run
    TResumoSincronizacao FResumo;
    bool FTerminouComErro = false;
    QString FErroFatal;
};
