#pragma once

#include "models/AguardandoEnvio.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

// The kinds of record the summary of a run counts.
// Resposta: an order's checklist answers and custom field values; Modelo: the company's checklist
// templates, their items and its custom fields.
enum class TTipoRegistroSinc { Ordem, Item, Anexo, Cliente, ProdutoServico, Resposta, Modelo };

// A record the synchronisation set aside, as the technician reads it.
struct TPendenciaSinc {
    QString Descricao; // "Item «Parafuso» da OS 42"
    QString Motivo;    // in Portuguese
    bool Recebimento = false;
    QString Texto() const;
};

// What one synchronisation run did: records sent and received by kind, orders whose back-office
// version was kept in the server's history before the device's replaced it, and what waits.
class TResumoSincronizacao {
public:
    struct TContagem {
        int Enviados = 0;
        int Recebidos = 0;
    };

    const TContagem& Contagem(TTipoRegistroSinc Tipo) const { return FContagens[size_t(Tipo)]; }
    const QStringList& Conflitos() const { return FConflitos; }
    const QList<TPendenciaSinc>& Pendencias() const { return FPendencias; }
    void setPendencias(const QList<TPendenciaSinc>& Pendencias) { FPendencias = Pendencias; }
    // A run that stopped before its end: why, and what of the device still waits to be sent.
    void setInterrompida(const QString& Motivo, const TAguardandoEnvio& Aguardando);
    bool Concluida() const { return FConcluida; }
    // "A sincronização não terminou: <motivo>"; empty for a run that reached its end.
    QString TextoInterrupcao() const;
    // What still waits to be sent when the run stopped, then the conflicts, then every record set
    // aside, as the technician reads them.
    QStringList Linhas() const;
    // Nothing set aside and no order kept in the history.
    bool Limpo() const { return FConflitos.isEmpty() && FPendencias.isEmpty(); }

    // The models of a run add to the summary of their thread's run; outside a run they add nowhere.
    // A record that comes back in the download of the run that sent it is not counted again.
    static void Enviado(TTipoRegistroSinc Tipo, const QString& Uuid);
    static void Recebido(TTipoRegistroSinc Tipo, const QString& Uuid);
    static void Conflito(const QString& Texto);

    // Makes a summary the one its thread's models add to, while the scope lives.
    class TEscopo {
    public:
        explicit TEscopo(TResumoSincronizacao& Resumo);
        ~TEscopo();
        TEscopo(const TEscopo&) = delete;
        TEscopo& operator=(const TEscopo&) = delete;

    private:
        TResumoSincronizacao* FAnterior;
    };

private:
    static constexpr size_t kTipos = size_t(TTipoRegistroSinc::Modelo) + 1;
    std::array<TContagem, kTipos> FContagens{};
    std::array<QSet<QString>, kTipos> FEnviados;
    QStringList FConflitos;
    QList<TPendenciaSinc> FPendencias;
    bool FConcluida = true;
    QString FMotivo;
    TAguardandoEnvio FAguardando;
};
