#pragma once

// The seed's one source of chance: the same seed draws the same day.
#include <QList>
#include <QStringList>

#include <cstdint>
#include <random>

class TSorteio {
public:
    explicit TSorteio(quint32 Semente) : m_gerador(Semente) {}

    // 0 .. N-1
    int Ate(int N) { return N <= 1 ? 0 : int(m_gerador() % std::uint32_t(N)); }
    bool Chance(int Porcento) { return Ate(100) < Porcento; }
    template <typename T>
    const T& Um(const QList<T>& Lista)
    {
        return Lista.at(Ate(int(Lista.size())));
    }
    // One of them, or an empty text when there is none.
    QString UmOuNada(const QStringList& Lista) { return Lista.isEmpty() ? QString() : Um(Lista); }

private:
    std::mt19937 m_gerador;
};
