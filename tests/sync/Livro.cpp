/*
 * Keeps a ledger of field versions keyed "table|uuid|field" and of deletions keyed "table|uuid".
 * Escrever and Excluir first mark dead every version equal to what the actor saw, then record the
 * new fact. The query methods read both maps back for the final checks.
 */
#include "Livro.h"

// For example, a description field of an order with key {U} becomes "ordem_servico|{U}|descricao".
QString TLivro::Chave(const TTabelaSim& Tabela, const QString& Uuid, const QString& Campo)
{
    return Tabela.nome + QLatin1Char('|') + Uuid + QLatin1Char('|') + Campo;
}

// Nothing happens when the field was never written. Every version equal to Visto dies, even if
// several actors wrote that same value.
void TLivro::Substituir(const QString& Chave, const QString& Visto)
{
    auto it = m_campos.find(Chave);
    if (it == m_campos.end())
        return;
    for (TVersao& v : it->versoes) {
        if (v.valor == Visto)
            v.viva = false;
    }
}

void TLivro::Escrever(const TTabelaSim& Tabela, const QString& Uuid, const QString& Campo, const QString& Valor,
                      const QString& Visto, const QString& Autor, int Passo)
{
    const QString chave = Chave(Tabela, Uuid, Campo);
    Substituir(chave, Visto);
    // operator[] creates the field on its first write.
    TCampo& c = m_campos[chave];
    c.tabela = &Tabela;
    c.uuid = Uuid;
    c.campo = Campo;
    c.versoes.append({Valor, Autor, Passo, true});
}

void TLivro::Excluir(const TTabelaSim& Tabela, const QString& Uuid, const QMap<QString, QString>& Vistos,
                     const QString& Autor, int Passo)
{
    for (auto it = Vistos.cbegin(); it != Vistos.cend(); ++it)
        Substituir(Chave(Tabela, Uuid, it.key()), it.value());
    const QString registro = Tabela.nome + QLatin1Char('|') + Uuid;
    // Only the first deletion is kept, so Exclusao names the first actor that deleted the record.
    if (!m_exclusoes.contains(registro))
        m_exclusoes.insert(registro, QStringLiteral("%1 no passo %2").arg(Autor).arg(Passo));
}

QString TLivro::Exclusao(const TTabelaSim& Tabela, const QString& Uuid) const
{
    return m_exclusoes.value(Tabela.nome + QLatin1Char('|') + Uuid);
}

QStringList TLivro::Excluidos(const TTabelaSim& Tabela) const
{
    QStringList uuids;
    // The '|' in the prefix keeps "ordem_servico|" from matching keys of "ordem_servico_itens|".
    const QString prefixo = Tabela.nome + QLatin1Char('|');
    for (auto it = m_exclusoes.cbegin(); it != m_exclusoes.cend(); ++it) {
        if (it.key().startsWith(prefixo))
            uuids << it.key().mid(prefixo.size());
    }
    return uuids;
}

QList<TLivro::TCampo> TLivro::Campos() const
{
    // Returned in key order.
    return m_campos.values();
}
