// The randomized fleet simulation: simulated days of a company's devices and back office against
// the real MariaDB server, each from a seed, each checked at its end.
//   tarvik_simulacao_frota [--seed N | --seeds K [--from S]] [--ops=LIST] [--faults=LIST] [--steps=N]
//                          [--verbose]
// LIST is "all", "none" or names joined by commas (--help lists them). Without --seed or --seeds,
// TARVIK_SIM_SEEDS seeds (default 6) from 1. A failing seed prints itself, its broken rules and what
// happened, and the line that replays it. At the end: how many failed, which rules broke, and the
// operations and faults the seeds covered. Exit status 1 when a seed failed, 77 when no server.
#include "Simulacao.h"

#include "support/MySqlTestDatabase.h"

#include <QCoreApplication>
#include <QSet>

#include <cstdio>

namespace {

// What a run draws from unless told otherwise: every operation and every fault.
const char* const kOperacoesPadrao = "all";
const char* const kFalhasPadrao = "all";

constexpr int kSementesPadrao = 6;

void Imprimir(const QString& Texto)
{
    std::printf("%s\n", Texto.toUtf8().constData());
    std::fflush(stdout);
}

QString Valor(const QStringList& Args, const QString& Nome, const QString& Padrao)
{
    const QString prefixo = Nome + QLatin1Char('=');
    for (int i = 0; i < Args.size(); ++i) {
        if (Args.at(i).startsWith(prefixo))
            return Args.at(i).mid(prefixo.size());
        if (Args.at(i) == Nome && i + 1 < Args.size())
            return Args.at(i + 1);
    }
    return Padrao;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--help"))) {
        Imprimir(QStringLiteral("operations: ") + NomesOperacoes().join(QLatin1Char(',')));
        Imprimir(QStringLiteral("faults: ") + NomesFalhas().join(QLatin1Char(',')));
        return 0;
    }
    QString erro;
    TConfiguracao config;
    config.operacoes =
        LerOperacoes(Valor(args, QStringLiteral("--ops"), QString::fromLatin1(kOperacoesPadrao)), erro);
    config.falhas = LerFalhas(Valor(args, QStringLiteral("--faults"), QString::fromLatin1(kFalhasPadrao)), erro);
    config.passos = Valor(args, QStringLiteral("--steps"), QString::number(config.passos)).toInt();
    if (!erro.isEmpty()) {
        Imprimir(QStringLiteral("unknown kinds: %1 (see --help)").arg(erro));
        return 2;
    }
    const bool umaSo = !Valor(args, QStringLiteral("--seed"), {}).isEmpty();
    const int primeira = umaSo ? Valor(args, QStringLiteral("--seed"), {}).toInt()
                               : Valor(args, QStringLiteral("--from"), QStringLiteral("1")).toInt();
    const QString padrao = qEnvironmentVariableIsSet("TARVIK_SIM_SEEDS") ? qEnvironmentVariable("TARVIK_SIM_SEEDS")
                                                                         : QString::number(kSementesPadrao);
    const int quantas = umaSo ? 1 : Valor(args, QStringLiteral("--seeds"), padrao).toInt();
    const bool detalhar = umaSo || args.contains(QStringLiteral("--verbose"));

    if (!MySqlTestDatabase::Available()) {
        Imprimir(QStringLiteral("no MariaDB server (set TARVIK_TEST_MYSQL_HOST)"));
        return MySqlTestDatabase::Required() ? 1 : 77;
    }
    const QString repetir = QStringLiteral("--ops=%1 --faults=%2 --steps=%3")
                                .arg(Listar(config.operacoes), Listar(config.falhas))
                                .arg(config.passos);
    Imprimir(QStringLiteral("seeds %1..%2 %3").arg(primeira).arg(primeira + quantas - 1).arg(repetir));

    TCobertura cobertura;
    TCobertura regras;
    QList<int> falharam;
    double segundos = 0;
    for (int semente = primeira; semente < primeira + quantas; ++semente) {
        const TResultadoSemente r = Simular(semente, config);
        segundos += r.segundos;
        cobertura.Somar(r.cobertura);
        const bool falhou = !r.violacoes.isEmpty();
        Imprimir(QStringLiteral("seed %1: %2 (%3 s)")
                     .arg(semente)
                     .arg(falhou ? QStringLiteral("FAILED") : QStringLiteral("ok"))
                     .arg(r.segundos, 0, 'f', 1));
        if (falhou) {
            falharam << semente;
            QSet<QString> regrasDaSemente;
            for (const QString& v : r.violacoes) {
                Imprimir(QStringLiteral("  ") + v);
                regrasDaSemente << v.section(QLatin1Char(':'), 0, 0);
            }
            for (const QString& regra : regrasDaSemente)
                regras.Contar(regra);
        }
        if (falhou || detalhar) {
            Imprimir(QStringLiteral("  what happened:"));
            for (const QString& linha : r.registro)
                Imprimir(QStringLiteral("    ") + linha);
        }
        if (falhou)
            Imprimir(QStringLiteral("  replay: %1 --seed %2 %3").arg(args.first()).arg(semente).arg(repetir));
    }

    QStringList lista;
    for (int s : falharam)
        lista << QString::number(s);
    Imprimir(
        QStringLiteral("failed: %1 of %2 seeds%3")
            .arg(falharam.size())
            .arg(quantas)
            .arg(lista.isEmpty() ? QString() : QStringLiteral(" (") + lista.join(QLatin1Char(' ')) + QLatin1Char(')')));
    if (!regras.contagem.isEmpty())
        Imprimir(QStringLiteral("seeds per broken rule: ") + regras.Texto());
    Imprimir(QStringLiteral("covered: ") + cobertura.Texto());
    Imprimir(QStringLiteral("time: %1 s per seed").arg(quantas > 0 ? segundos / quantas : 0, 0, 'f', 1));
    return falharam.isEmpty() ? 0 : 1;
}
