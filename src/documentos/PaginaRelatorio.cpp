/*
 * Paginates report content on a PDF writer. The area sits inside 12 mm margins, with a 10 mm
 * footer strip below it, and is tracked with a vertical cursor and a page number; callers ask
 * Garantir for room, draw at the cursor and then move it. Measuring and drawing wrap text through
 * the same QTextLayout routine, so their heights agree. With a null painter nothing is drawn, yet
 * the cursor and page count move exactly as when painting.
 */
#include "documentos/PaginaRelatorio.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

namespace {

constexpr qreal kMargem = 12;       // mm
constexpr qreal kAlturaRodape = 10; // mm, below the area
const QColor kCorRodape(0x55, 0x66, 0x77);

// Runs over the lines of Texto wrapped to largura; each is placed at its offset below the first.
// A line break the text holds starts a new line: the layout itself would run the two lines together.
void ParaCadaLinha(const QString& Texto, const QFont& Fonte, QPaintDevice* device, qreal largura,
                   const std::function<void(QTextLine&)>& linha)
{
    QString quebrado = Texto;
    // CRLF is replaced first: replacing the bare newline first would leave a stray carriage return
    // before each separator.
    quebrado.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    quebrado.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(quebrado, Fonte, device);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    layout.beginLayout();
    qreal topo = 0;
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(largura);
        // Each line sits at its offset from the first; callers add their own origin when drawing.
        l.setPosition(QPointF(0, topo));
        linha(l);
        topo += l.height();
    }
    layout.endLayout();
}

} // namespace

QFont FonteRelatorio(qreal pontos, bool negrito)
{
    QFont fonte(QStringLiteral("Roboto"));
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    // Without shaping there are no ligatures: "fi" stays two letters that a reader of the PDF can
    // search and copy.
    fonte.setStyleStrategy(QFont::PreferNoShaping);
    return fonte;
}

TPaginaRelatorio::TPaginaRelatorio(QPdfWriter& writer, QPainter* painter, const TRodape& rodape, int totalPaginas)
    : m_writer(writer), m_painter(painter), m_rodape(rodape), m_total(totalPaginas)
{
    const qreal margem = mm(kMargem);
    // At 300 dpi a 12 mm margin is about 141.7 px and the footer reserve about 118.1 px, taken off
    // the height only.
    m_area = QRectF(margem, margem, m_writer.width() - 2 * margem, m_writer.height() - 2 * margem - mm(kAlturaRodape));
    m_y = m_area.top();
    Rodape();
}

qreal TPaginaRelatorio::mm(qreal valor) const
{
    return valor * m_writer.resolution() / 25.4;
}

void TPaginaRelatorio::Garantir(qreal altura)
{
    // The second test keeps a block taller than the whole area from producing endless empty pages:
    // on a fresh page it is placed anyway and overflows.
    if (m_y + altura > m_area.bottom() && m_y > m_area.top())
        NovaPagina();
}

void TPaginaRelatorio::NovaPagina()
{
    // Without a painter only the count advances, so the measuring run adds no pages to the writer.
    if (m_painter)
        m_writer.newPage();
    ++m_pagina;
    m_y = m_area.top();
    Rodape();
}

qreal TPaginaRelatorio::AlturaTexto(const QString& Texto, const QFont& Fonte, qreal largura) const
{
    qreal altura = 0;
    ParaCadaLinha(Texto, Fonte, &m_writer, largura, [&altura](QTextLine& l) { altura += l.height(); });
    return altura;
}

qreal TPaginaRelatorio::TextoEm(const QString& Texto, const QFont& Fonte, const QColor& Cor, qreal x, qreal y,
                                qreal largura, Qt::Alignment Alinhamento) const
{
    qreal altura = 0;
    ParaCadaLinha(Texto, Fonte, &m_writer, largura, [&](QTextLine& l) {
        altura += l.height();
        if (!m_painter)
            return;
        qreal dx = 0;
        // The offset is taken from the line's natural width inside the wrapped width; left
        // alignment keeps zero.
        if (Alinhamento & Qt::AlignRight)
            dx = largura - l.naturalTextWidth();
        else if (Alinhamento & Qt::AlignHCenter)
            dx = (largura - l.naturalTextWidth()) / 2;
        m_painter->setPen(Cor);
        l.draw(m_painter, QPointF(x + dx, y)); // the line sits at its own offset below y
    });
    return altura;
}

void TPaginaRelatorio::Paragrafo(const QString& Texto, const QFont& Fonte, const QColor& Cor)
{
    // Paragraph by paragraph and line by line, so a long text flows onto the next pages.
    for (const QString& trecho : Texto.split(QLatin1Char('\n'))) {
        // An empty paragraph is laid out as a space so that a blank line still takes one line's
        // height.
        ParaCadaLinha(trecho.isEmpty() ? QStringLiteral(" ") : trecho, Fonte, &m_writer, m_area.width(),
                      [&](QTextLine& l) {
                          Garantir(l.height());
                          if (m_painter) {
                              m_painter->setPen(Cor);
                              // Subtracting the line's own offset draws it at the cursor, which
                              // has already moved past earlier lines and may have restarted on a
                              // new page.
                              l.draw(m_painter, QPointF(m_area.left(), m_y - l.y()));
                          }
                          m_y += l.height();
                      });
    }
}

void TPaginaRelatorio::Rodape()
{
    if (!m_painter)
        return;
    QPainter& p = *m_painter;
    if (!m_rodape.MarcaDagua.isEmpty()) {
        p.save();
        p.translate(m_writer.width() / 2.0, m_writer.height() / 2.0);
        p.rotate(-45);
        p.setFont(FonteRelatorio(110, true));
        p.setPen(QColor(220, 53, 69, 40));
        p.drawText(QRectF(-m_writer.width(), -m_writer.height() / 4.0, 2.0 * m_writer.width(), m_writer.height() / 2.0),
                   Qt::AlignCenter, m_rodape.MarcaDagua);
        p.restore();
    }
    // The strip starts 3 mm below the area and fills the remaining 7 mm of the footer reserve.
    const QRectF faixa(m_area.left(), m_area.bottom() + mm(3), m_area.width(), mm(kAlturaRodape) - mm(3));
    p.setPen(QPen(QColor(0xC9, 0xD6, 0xE3), mm(0.3)));
    p.drawLine(faixa.topLeft(), faixa.topRight());
    const QRectF texto = faixa.adjusted(0, mm(1.5), 0, 0);
    p.setFont(FonteRelatorio(8));
    p.setPen(kCorRodape);
    p.drawText(texto, Qt::AlignLeft | Qt::AlignTop, m_rodape.Esquerda);
    p.drawText(texto, Qt::AlignHCenter | Qt::AlignTop, m_rodape.Centro);
    // The total comes from the constructor, which the measuring run is given as zero.
    p.drawText(texto, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Página %1 de %2").arg(m_pagina).arg(m_total));
}
