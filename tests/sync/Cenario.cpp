/*
 * Names each operation and fault kind by its position in a fixed table, reads comma lists of those
 * names into bitsets, prints bitsets back the same way, and sums per-kind coverage counts. Listar
 * prints "none" for an empty set, and Ler reads "none" back as the empty set, so a printed
 * selection can be fed back in unchanged.
 */
#include "Cenario.h"

namespace {

// Positions must follow TOperacao's order; the static_assert checks only the count, not that each
// name sits at its value.
const char* const kOperacoes[] = {"criar-ordem",       "editar-ordem",      "status",
                                  "criar-item",        "editar-item",       "excluir-item",
                                  "criar-anexo",       "excluir-anexo",     "editar-cliente",
                                  "ret-criar-ordem",   "ret-editar-ordem",  "reatribuir",
                                  "ret-excluir-ordem", "ret-criar-item",    "ret-editar-item",
                                  "ret-excluir-item",  "ret-criar-anexo",   "ret-editar-anexo",
                                  "ret-excluir-anexo", "ret-editar-cliente"};
static_assert(std::size(kOperacoes) == size_t(TOperacao::Quantidade));

const char* const kFalhas[] = {"corte-antes", "corte-resposta", "morte", "concorrencia", "relogio"};
static_assert(std::size(kFalhas) == size_t(TFalha::Quantidade));

// Parts are trimmed and matched by name, and known names still set their bit when others are
// unknown. So "status, foo" sets Status and appends foo to Erro, after a comma if Erro already
// held text.
template <typename Conjunto, size_t N>
Conjunto Ler(const QString& Texto, const char* const (&Nomes)[N], QString& Erro)
{
    Conjunto conjunto;
    const QString t = Texto.trimmed();
    if (t == QLatin1String("all"))
        return conjunto.set();
    if (t == QLatin1String("none") || t.isEmpty())
        return conjunto;
    for (const QString& parte : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        size_t i = 0;
        while (i < N && parte.trimmed() != QLatin1String(Nomes[i]))
            ++i;
        if (i == N)
            Erro += (Erro.isEmpty() ? QString() : QStringLiteral(", ")) + parte.trimmed();
        else
            conjunto.set(i);
    }
    return conjunto;
}

template <typename Conjunto, size_t N>
QString Listar(const Conjunto& C, const char* const (&Nomes)[N])
{
    QStringList nomes;
    for (size_t i = 0; i < N; ++i) {
        if (C.test(i))
            nomes << QString::fromLatin1(Nomes[i]);
    }
    return nomes.isEmpty() ? QStringLiteral("none") : nomes.join(QLatin1Char(','));
}

template <size_t N>
QStringList Todos(const char* const (&Nomes)[N])
{
    QStringList nomes;
    for (const char* n : Nomes)
        nomes << QString::fromLatin1(n);
    return nomes;
}

} // namespace

// The table is indexed by the enum's value; TOperacao::Quantidade lies past its end and must not
// be passed.
QString Nome(TOperacao Op)
{
    return QString::fromLatin1(kOperacoes[size_t(Op)]);
}

QString Nome(TFalha Falha)
{
    return QString::fromLatin1(kFalhas[size_t(Falha)]);
}

QStringList NomesOperacoes()
{
    return Todos(kOperacoes);
}

QStringList NomesFalhas()
{
    return Todos(kFalhas);
}

TOperacoes LerOperacoes(const QString& Texto, QString& Erro)
{
    return Ler<TOperacoes>(Texto, kOperacoes, Erro);
}

TFalhas LerFalhas(const QString& Texto, QString& Erro)
{
    return Ler<TFalhas>(Texto, kFalhas, Erro);
}

QString Listar(const TOperacoes& Ops)
{
    return Listar(Ops, kOperacoes);
}

QString Listar(const TFalhas& Falhas)
{
    return Listar(Falhas, kFalhas);
}

// Kinds new to this tally start at zero before adding.
void TCobertura::Somar(const TCobertura& Outra)
{
    for (auto it = Outra.contagem.cbegin(); it != Outra.contagem.cend(); ++it)
        contagem[it.key()] += it.value();
}

// QMap iterates by sorted key, so counts of status 3 and criar-item 1 print as criar-item=1
// status=3.
QString TCobertura::Texto() const
{
    QStringList partes;
    for (auto it = contagem.cbegin(); it != contagem.cend(); ++it)
        partes << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return partes.join(QLatin1Char(' '));
}
