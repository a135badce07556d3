/*
 * Drives one seeded day of the simulated fleet through TDia, which owns the seed's random source,
 * the fleet, the ledger and the shared context that the operations read and that bumps the step
 * number. Viver applies the back office's opening orders and runs a clean round. Then, for the
 * configured number of steps, it either syncs or applies a random enabled operation, and finally
 * runs final rounds and checks the ledger against the fleet. Sincronizar hands device runs to
 * Executar together with a callback that lets back office operations interleave, and it pairs the
 * results with the runs by index. Simular turns any std::exception into a violation instead of
 * letting it escape.
 */
#include "Simulacao.h"

#include "Contexto.h"
#include "Execucoes.h"
#include "Oraculo.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

constexpr int kChanceSincronizar = 30; // of the steps, in percent
constexpr int kChanceFalta = 50;       // of a run during the day
constexpr int kComandosAlvo = 40;      // a cut falls at one of a run's first statements
constexpr int kAvisosAlvo = 30;        // a kill falls at one of a run's first notifications
// At most this many final rounds run in Convergir.
constexpr int kRodadasFinais = 4;
// The upper bound, in milliseconds, of each wait before a back office operation runs during
// concurrent runs.
constexpr int kEsperaDuranteMs = 400;

bool DoAparelho(TOperacao Op)
{
    // This holds only while every device operation is declared before RetCriarOrdem in TOperacao.
    // Everything from RetCriarOrdem on counts as back office.
    return Op < TOperacao::RetCriarOrdem;
}

class TDia {
public:
    // Declaration order matters here: m_sorteio is built before m_frota, which takes it, and m_c
    // is made from m_frota, m_livro and m_sorteio, so all three are declared before it.
    TDia(int Semente, const TConfiguracao& Config, TResultadoSemente& Resultado)
        : m_config(Config), m_r(Resultado), m_sorteio(quint32(Semente)),
          m_frota(m_sorteio, Config.falhas.test(size_t(TFalha::Relogio))), m_c{m_frota, m_livro, m_sorteio, Semente, 0}
    {
        // Only operations enabled in the configuration's bitset are ever drawn. With none enabled,
        // every step of Viver syncs.
        for (size_t i = 0; i < size_t(TOperacao::Quantidade); ++i) {
            if (!Config.operacoes.test(i))
                continue;
            m_ops << TOperacao(i);
            // While devices run, only the back office can work: the devices' files are in use.
            if (!DoAparelho(TOperacao(i)))
                m_opsDuranteExecucao << TOperacao(i);
        }
    }

    void Viver()
    {
        Anotar(QStringLiteral("frota: %1 aparelhos").arg(m_frota.aparelhos().size()));
        for (const auto& a : m_frota.aparelhos())
            Anotar(QStringLiteral("  %1: %2%3")
                       .arg(a->nome(), a->tecnicos.join(QLatin1Char('+')),
                            a->atrasoSegundos ? QStringLiteral(" (relógio %1 s atrás)").arg(a->atrasoSegundos)
                                              : QString()));
        // The day begins with the back office's orders, one item and one attachment on some.
        for (TOperacao op :
             {TOperacao::RetCriarOrdem, TOperacao::RetCriarOrdem, TOperacao::RetCriarOrdem, TOperacao::RetCriarOrdem,
              TOperacao::RetCriarOrdem, TOperacao::RetCriarItem, TOperacao::RetCriarItem, TOperacao::RetCriarAnexo}) {
            // Each opening operation takes a step number of its own before it runs.
            ++m_c.passo;
            Anotar(QStringLiteral("%1 início %2 %3").arg(m_c.passo).arg(Nome(op), AplicarNaRetaguarda(op, m_c)));
        }
        // A clean round right after the opening orders lets every device sync them before the
        // random steps begin.
        RodadaSemFaltas(QStringLiteral("início"));
        for (int i = 0; i < m_config.passos; ++i) {
            ++m_c.passo;
            // With kChanceSincronizar at 30, about three steps in ten sync. An empty m_ops skips
            // the draw entirely.
            if (m_ops.isEmpty() || m_sorteio.Chance(kChanceSincronizar))
                Sincronizar();
            else
                Operar(m_sorteio.Um(m_ops));
        }
        Convergir();
        // Conferir runs even when Convergir gave up, so its violations are reported alongside the
        // pending one.
        m_r.violacoes << Conferir(m_frota, m_livro);
    }

private:
    void Anotar(const QString& Linha) { m_r.registro << Linha; }

    // An empty result from the apply call means nothing was done. It is logged but not counted in
    // the coverage.
    void Operar(TOperacao Op)
    {
        QString feito;
        QString quem = QStringLiteral("retaguarda");
        if (DoAparelho(Op)) {
            // The device is drawn first and then one of its technicians, so each draw consumes the
            // seed's sequence in a fixed order.
            TAparelho& a = *m_frota.aparelhos()[size_t(m_sorteio.Ate(int(m_frota.aparelhos().size())))];
            const QString tecnico = m_sorteio.Um(a.tecnicos);
            quem = a.nome() + QLatin1Char('/') + tecnico;
            feito = AplicarNoAparelho(Op, m_c, a, tecnico);
            // Clock coverage counts only device operations that did something on a device whose
            // clock lags.
            if (!feito.isEmpty() && a.atrasoSegundos)
                m_r.cobertura.Contar(Nome(TFalha::Relogio));
        } else {
            feito = AplicarNaRetaguarda(Op, m_c);
        }
        if (feito.isEmpty()) {
            Anotar(QStringLiteral("%1 %2 %3: nada a fazer").arg(m_c.passo).arg(Nome(Op), quem));
            return;
        }
        m_r.cobertura.Contar(Nome(Op));
        Anotar(QStringLiteral("%1 %2 %3: %4").arg(m_c.passo).arg(Nome(Op), quem, feito));
    }

    // When any fault is enabled, about half of the runs get one. A Morte draws its position 1..30
    // among the run's notifications, and a cut draws 1..40 among its statements.
    TExecucao Sortear(TAparelho& A)
    {
        TExecucao e{&A, m_sorteio.Um(A.tecnicos)};
        QList<TExecucao::TFalta> faltas;
        if (m_config.falhas.test(size_t(TFalha::CorteAntes)))
            faltas << TExecucao::TFalta::CorteAntes;
        if (m_config.falhas.test(size_t(TFalha::CorteResposta)))
            faltas << TExecucao::TFalta::CorteResposta;
        if (m_config.falhas.test(size_t(TFalha::Morte)))
            faltas << TExecucao::TFalta::Morte;
        // Chance is drawn only when faltas is non-empty, so disabling every fault changes all
        // later draws of the same seed.
        if (faltas.isEmpty() || !m_sorteio.Chance(kChanceFalta))
            return e;
        e.falta = m_sorteio.Um(faltas);
        e.onde = 1 + m_sorteio.Ate(e.falta == TExecucao::TFalta::Morte ? kAvisosAlvo : kComandosAlvo);
        return e;
    }

    // Builds the suffix of the run's log line, for example " name@12". A run without a fault gets
    // an empty text.
    static QString Falta(const TExecucao& E)
    {
        switch (E.falta) {
        case TExecucao::TFalta::CorteAntes:
            return QStringLiteral(" %1@%2").arg(Nome(TFalha::CorteAntes)).arg(E.onde);
        case TExecucao::TFalta::CorteResposta:
            return QStringLiteral(" %1@%2").arg(Nome(TFalha::CorteResposta)).arg(E.onde);
        case TExecucao::TFalta::Morte:
            return QStringLiteral(" %1@%2").arg(Nome(TFalha::Morte)).arg(E.onde);
        default:
            return {};
        }
    }

    // Anything that is not a cut maps to Morte, so callers check for Nenhuma first, as Sincronizar
    // does.
    static TFalha Tipo(TExecucao::TFalta F)
    {
        return F == TExecucao::TFalta::CorteAntes      ? TFalha::CorteAntes
               : F == TExecucao::TFalta::CorteResposta ? TFalha::CorteResposta
                                                       : TFalha::Morte;
    }

    // Runs of one device, or with concurrency of two or three at once while the back office works.
    void Sincronizar()
    {
        auto& aparelhos = m_frota.aparelhos();
        QList<int> livres;
        for (int i = 0; i < int(aparelhos.size()); ++i)
            livres << i;
        const bool juntos = m_config.falhas.test(size_t(TFalha::Concorrencia)) && m_sorteio.Chance(50);
        // Concurrent runs take two or three devices (2 + Ate(2)). Taking each index out of livres
        // keeps a device from running twice at once, and a smaller fleet runs fewer.
        const int quantos = juntos ? 2 + m_sorteio.Ate(2) : 1;
        QList<TExecucao> execucoes;
        for (int i = 0; i < quantos && !livres.isEmpty(); ++i)
            execucoes << Sortear(*aparelhos[size_t(livres.takeAt(m_sorteio.Ate(int(livres.size()))))]);
        // The step is kept here so every run's log line shows the step at which the runs began,
        // even though the operations during them bump m_c.passo.
        const int passo = m_c.passo;
        // The back office's work while they run, each a moment after the runs began.
        QList<QPair<TOperacao, int>> durante;
        if (juntos && !m_opsDuranteExecucao.isEmpty()) {
            // One or two back office operations, each waiting up to kEsperaDuranteMs before it
            // runs.
            for (int i = 1 + m_sorteio.Ate(2); i > 0; --i)
                durante << qMakePair(m_sorteio.Um(m_opsDuranteExecucao), m_sorteio.Ate(kEsperaDuranteMs));
        }
        // The callback applies those operations while the devices run. Their log lines therefore
        // land before the runs' own lines, which are written after Executar returns.
        const QList<TResultadoExecucao> resultados = Executar(m_frota, execucoes, [&] {
            for (const auto& [op, espera] : durante) {
                QThread::msleep(ulong(espera));
                ++m_c.passo;
                Operar(op);
            }
        });
        if (juntos)
            m_r.cobertura.Contar(Nome(TFalha::Concorrencia));
        for (int i = 0; i < execucoes.size(); ++i) {
            const TExecucao& e = execucoes.at(i);
            const TResultadoExecucao& r = resultados.at(i);
            // A drawn fault counts as covered only if the run reports that it happened.
            if (e.falta != TExecucao::TFalta::Nenhuma && r.faltaAconteceu)
                m_r.cobertura.Contar(Nome(Tipo(e.falta)));
            if (e.aparelho->atrasoSegundos)
                m_r.cobertura.Contar(Nome(TFalha::Relogio));
            m_r.cobertura.Contar(QStringLiteral("sinc"));
            // A completed run is logged as completed even when its fault also happened. A run that
            // neither completed nor met its fault is logged as failed.
            Anotar(QStringLiteral("%1 sinc %2/%3%4%5: %6%7")
                       .arg(passo)
                       .arg(e.aparelho->nome(), e.tecnico, Falta(e), juntos ? QStringLiteral(" junto") : QString(),
                            r.completou        ? QStringLiteral("completou")
                            : r.faltaAconteceu ? QStringLiteral("interrompida")
                                               : QStringLiteral("falhou"),
                            r.falhas.isEmpty()
                                ? QString()
                                : QStringLiteral(" [") + r.falhas.join(QStringLiteral(" | ")) + QLatin1Char(']')));
        }
    }

    // Every technician on every device, one after the other, nothing cut; true when all completed
    // and nothing waits.
    bool RodadaSemFaltas(const QString& Nome)
    {
        // A failing run does not stop the round: every technician on every device still gets a
        // run.
        bool limpa = true;
        for (const auto& a : m_frota.aparelhos()) {
            for (const QString& t : a->tecnicos) {
                // Each run is single, with no fault and no callback.
                const TResultadoExecucao r = Executar(m_frota, {TExecucao{a.get(), t}}).first();
                if (!r.completou) {
                    limpa = false;
                    Anotar(QStringLiteral("%1 sinc %2/%3: falhou [%4]")
                               .arg(Nome, a->nome(), t, r.falhas.join(QStringLiteral(" | "))));
                }
            }
        }
        // Even when every run completes, a non-empty Pendencias on any device keeps the round from
        // being clean.
        for (const auto& a : m_frota.aparelhos())
            limpa = limpa && Pendencias(*a).isEmpty();
        return limpa;
    }

    // The end of the day: rounds until one goes clean, at least two so that what one device sent
    // reaches the others.
    void Convergir()
    {
        // A clean round 1 alone is not enough. A clean round 2 or later ends the loop, and with no
        // clean round among 1..4 the day gets a violation.
        for (int rodada = 1; rodada <= kRodadasFinais; ++rodada) {
            const bool limpa = RodadaSemFaltas(QStringLiteral("final %1").arg(rodada));
            if (limpa && rodada >= 2) {
                Anotar(QStringLiteral("final: %1 rodadas").arg(rodada));
                return;
            }
        }
        Anotar(QStringLiteral("final: sem convergir em %1 rodadas").arg(kRodadasFinais));
        // The text before the colon is the rule name that the runner groups failed seeds by.
        m_r.violacoes << QStringLiteral("pendente: nenhuma rodada final limpa");
    }

    // The configuration and the result are held by reference, so both must outlive the day.
    // Simular keeps r alive around it.
    const TConfiguracao& m_config;
    TResultadoSemente& m_r;
    TSorteio m_sorteio;
    TFrota m_frota;
    TLivro m_livro;
    TContexto m_c;
    QList<TOperacao> m_ops;
    // These are back office operations only, the ones that may run while devices are syncing.
    QList<TOperacao> m_opsDuranteExecucao;
};

} // namespace

TResultadoSemente Simular(int Semente, const TConfiguracao& Configuracao)
{
    // r is declared outside the try, so a throw from the constructor or from the day keeps
    // everything logged up to then.
    TResultadoSemente r;
    r.semente = Semente;
    QElapsedTimer relogio;
    relogio.start();
    try {
        TDia dia(Semente, Configuracao, r);
        dia.Viver();
    } catch (const std::exception& e) {
        r.violacoes << QStringLiteral("execucao: a simulação parou: %1").arg(QString::fromUtf8(e.what()));
    }
    // The time covers the whole day, including a day that threw.
    r.segundos = double(relogio.elapsed()) / 1000.0;
    return r;
}
