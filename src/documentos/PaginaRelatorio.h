#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;
class QPdfWriter;

// Lays the report out top to bottom on A4 pages of a PDF writer. The same layout runs twice: first
// without a painter, only to count the pages, then painting, with the footer "Página N de M" that
// the count makes possible. Both runs measure with the writer, so they break pages alike.
class TPaginaRelatorio {
public:
    struct TRodape {
        QString Esquerda; // e.g. the date of issue
        QString Centro;
        QString MarcaDagua; // drawn across every page when not empty
    };

    // painter null: measures only.
    TPaginaRelatorio(QPdfWriter& writer, QPainter* painter, const TRodape& rodape, int totalPaginas);

    // Device pixels per millimetre.
    qreal mm(qreal valor) const;
    QRectF Area() const { return m_area; }
    qreal Y() const { return m_y; }
    void Avancar(qreal altura) { m_y += altura; }
    int Pagina() const { return m_pagina; }
    QPainter* Pintor() const { return m_painter; }
    QPdfWriter& Writer() const { return m_writer; }

    // Starts a new page when altura does not fit below the cursor (a page already empty is kept).
    void Garantir(qreal altura);
    void NovaPagina();

    // Height of Texto wrapped to largura.
    qreal AlturaTexto(const QString& Texto, const QFont& Fonte, qreal largura) const;
    // Draws Texto wrapped to largura at (x, y) without moving the cursor; returns its height.
    qreal TextoEm(const QString& Texto, const QFont& Fonte, const QColor& Cor, qreal x, qreal y, qreal largura,
                  Qt::Alignment Alinhamento = Qt::AlignLeft) const;
    // A paragraph across the area from the cursor, breaking pages between its lines.
    void Paragrafo(const QString& Texto, const QFont& Fonte, const QColor& Cor);

private:
    void Rodape();

    QPdfWriter& m_writer;
    QPainter* m_painter;
    TRodape m_rodape;
    int m_total;
    QRectF m_area;
    qreal m_y = 0;
    int m_pagina = 1;
};

// The report's fonts, at a point size.
QFont FonteRelatorio(qreal pontos, bool negrito = false);
