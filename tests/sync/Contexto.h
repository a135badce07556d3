#pragma once

// What an operation of a simulated day works with: the fleet, the record of who wrote what, the
// seed's chance and the step it is at. Every value written is new (it carries the seed and the
// step), so that where it ends up tells where it came from.
#include "Cenario.h"
#include "Frota.h"
#include "Livro.h"
#include "Sorteio.h"

#include "support/BytesAleatorios.h"

struct TContexto {
    TFrota& frota;
    TLivro& livro;
    TSorteio& sorteio;
    int semente = 0;
    int passo = 0;

    QString Texto(const QString& Autor) const
    {
        return QStringLiteral("s%1 p%2 %3").arg(semente).arg(passo).arg(Autor);
    }
    double Quantidade() const { return passo + 0.25; }
    double Valor() const { return 100 + passo + 0.5; }
    QByteArray Arquivo() const { return BytesAleatorios(300 + (passo * 37) % 700, quint32(semente * 1000 + passo)); }
};

// Applies one operation of the technician on the device; says what it did, or nothing when there
// was no record to do it on.
QString AplicarNoAparelho(TOperacao Op, TContexto& C, TAparelho& Aparelho, const QString& Tecnico);
// Applies one operation of the back office; says what it did, or nothing when there was no record.
QString AplicarNaRetaguarda(TOperacao Op, TContexto& C);
