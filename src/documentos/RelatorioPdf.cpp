/*
 * Builds a service order report as PDF bytes in memory. GerarRelatorioPdf sets up an A4 writer at
 * 300 dpi with no margins, then runs TDesenho::Tudo twice over TPaginaRelatorio: once without a
 * painter to count pages, then painting with that count in the footer. TDesenho reads
 * TDadosRelatorio and lays out its sections in a fixed order. Each step measures, asks the
 * paginator for room, draws at the cursor when a painter exists and advances it by the same height
 * either way, so both runs break pages at the same points. The helpers above it turn status,
 * money, quantities, phones and documents into display text.
 */
#include "documentos/RelatorioPdf.h"

#include "db/DateTimeUtil.h"
#include "documentos/FotoAnexo.h"
#include "documentos/PaginaRelatorio.h"
#include "common/FormatoTexto.h"

#include <QBuffer>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace {

const QColor kAzul(0x07, 0x41, 0x7A);
const QColor kLegenda(0x1A, 0x80, 0xD6);
const QColor kTexto(0x22, 0x2B, 0x33);
const QColor kSuave(0x6B, 0x7B, 0x8C);
const QColor kLinhaClara(0xE4, 0xEA, 0xF1);
const QColor kFundoCabecalho(0xEE, 0xF3, 0xF8);
constexpr int kResolucao = 300; // dpi
constexpr int kFotosPorLinha = 3;
const QString kFormatoData = QStringLiteral("dd/MM/yyyy HH:mm");

// The server's number, or until there is one a reference that cannot be taken for it.
QString IdentificacaoOrdem(const TDadosRelatorio& dados)
{
    // Zero-padded to six digits, e.g. 42 gives "OS Nº 000042"; longer numbers are not cut.
    if (dados.OrdemNumero > 0)
        return QStringLiteral("OS Nº %1").arg(dados.OrdemNumero, 6, 10, QLatin1Char('0'));
    return QStringLiteral("Ref. provisória: ") + ReferenciaProvisoria(dados.OrdemUUID);
}

QString StatusOrdem(const QString& status)
{
    // Upper-casing makes the match case-insensitive; any other value, empty included, shows
    // "Desconhecido".
    const QString s = status.toUpper();
    if (s == QLatin1String("ABERTA"))
        return QStringLiteral("Aberta");
    if (s == QLatin1String("EM_ANDAMENTO"))
        return QStringLiteral("Em andamento");
    if (s == QLatin1String("CONCLUIDA"))
        return QStringLiteral("Concluída");
    if (s == QLatin1String("CANCELADA"))
        return QStringLiteral("Cancelada");
    return QStringLiteral("Desconhecido");
}

QString DataLocal(const QDateTime& utc)
{
    // A value that IsDateTimeSet rejects shows a dash; others are shown in local time.
    return IsDateTimeSet(utc) ? utc.toLocalTime().toString(kFormatoData) : QStringLiteral("—");
}

QString Dinheiro(double valor)
{
    const QString sinal = valor < 0 ? QStringLiteral("-") : QString();
    // The value is rounded to whole cents and the sign is added outside Formatar, which receives
    // only the digits of the absolute cents, e.g. -12.5 gives "-" and the Money form of "1250".
    return sinal + Formatar(QString::number(qAbs(qRound64(valor * 100))), TFormato::Money);
}

QString Quantidade(double valor)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // Three decimals with trailing zeros dropped, then the decimal comma when nothing follows it:
    // 2.5 gives "2,500" then "2,5"; 3 gives "3,000", "3," and finally "3".
    QString texto = brasil.toString(valor, 'f', 3);
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(brasil.decimalPoint()))
        texto.chop(brasil.decimalPoint().size());
    return texto;
}

QString Fone(const QString& fone)
{
    // By digit count: 11 is formatted as a mobile number, 10 as a landline; anything else is shown
    // as typed.
    const int digitos = ExtrairDigitos(fone).size();
    if (digitos == 11)
        return Formatar(fone, TFormato::Celular);
    if (digitos == 10)
        return Formatar(fone, TFormato::TelefoneFixo);
    return fone;
}

QString Documento(const QString& doc)
{
    // Text with no digits at all, empty included, is shown unchanged rather than formatted.
    return ExtrairDigitos(doc).isEmpty() ? doc : Formatar(doc, TFormato::CNPJorCPF);
}

// The report drawn on one run of the paginator.
class TDesenho {
public:
    // Keeps references only: the paginator and the data must outlive this object; previa only
    // changes the header's title.
    TDesenho(TPaginaRelatorio& pagina, const TDadosRelatorio& dados, bool previa)
        : P(pagina), D(dados), m_previa(previa)
    {
    }

    void Tudo()
    {
        // The order here is the order on the page; each section starts where the previous one left
        // the cursor.
        Cabecalho();
        Empresa();
        Secao(QStringLiteral("Cliente"));
        Campos({{QStringLiteral("Nome"), D.ClienteNome},
                {QStringLiteral("CNPJ/CPF"), Documento(D.ClienteDocumento)},
                {QStringLiteral("Endereço"), D.ClienteEndereco}});
        Secao(QStringLiteral("Atendimento"));
        Campos({{QStringLiteral("Criada em"), DataLocal(D.CriadaEm)},
                {QStringLiteral("Iniciada em"), DataLocal(D.IniciadaEm)},
                {QStringLiteral("Concluída em"), DataLocal(D.ConcluidaEm)},
                {QStringLiteral("Técnico"), D.TecnicoNome}});
        Secao(QStringLiteral("Descrição do serviço"));
        // A blank description still takes a line, drawn as a dash.
        P.Paragrafo(D.Descricao.trimmed().isEmpty() ? QStringLiteral("—") : D.Descricao, FonteRelatorio(10), kTexto);
        Itens();
        Checklist();
        Fotos();
        Assinaturas();
    }

private:
    QPainter* Pintor() const { return P.Pintor(); }

    void Cabecalho()
    {
        const QRectF area = P.Area();
        const qreal altura = P.mm(17);
        // Only the painting is conditional; the cursor advance below runs in both passes so the
        // header takes the same height in each.
        if (Pintor()) {
            Pintor()->fillRect(QRectF(area.left(), P.Y(), area.width(), altura), kAzul);
            const QRectF dentro =
                QRectF(area.left(), P.Y(), area.width(), altura).adjusted(P.mm(4), P.mm(3), -P.mm(4), 0);
            Pintor()->setPen(Qt::white);
            Pintor()->setFont(FonteRelatorio(16, true));
            Pintor()->drawText(dentro, Qt::AlignLeft | Qt::AlignTop,
                               m_previa ? QStringLiteral("Relatório de Serviço — PRÉVIA")
                                        : QStringLiteral("Relatório de Serviço"));
            Pintor()->setFont(FonteRelatorio(11));
            Pintor()->drawText(dentro, Qt::AlignLeft | Qt::AlignBottom,
                               QStringLiteral("Status: ") + StatusOrdem(D.OrdemStatus));
            Pintor()->setFont(FonteRelatorio(13, true));
            Pintor()->drawText(dentro.adjusted(0, 0, 0, -P.mm(3)), Qt::AlignRight | Qt::AlignVCenter,
                               IdentificacaoOrdem(D));
        }
        P.Avancar(altura + P.mm(4));
    }

    void Empresa()
    {
        const qreal largura = P.Area().width();
        Linha(D.EmpresaNome.isEmpty() ? QStringLiteral("—") : D.EmpresaNome, FonteRelatorio(13, true), kAzul, largura);
        QStringList contato;
        if (!D.EmpresaCnpj.isEmpty())
            contato << QStringLiteral("CNPJ ") + Formatar(D.EmpresaCnpj, TFormato::CNPJ);
        if (!D.EmpresaFone.isEmpty())
            contato << QStringLiteral("Fone ") + Fone(D.EmpresaFone);
        if (!contato.isEmpty())
            Linha(contato.join(QStringLiteral("   ·   ")), FonteRelatorio(9.5), kTexto, largura);
        if (!D.EmpresaEndereco.isEmpty())
            Linha(D.EmpresaEndereco, FonteRelatorio(9.5), kTexto, largura);
    }

    void Linha(const QString& texto, const QFont& fonte, const QColor& cor, qreal largura)
    {
        // Measure, make room, draw, advance: the pattern every block follows so both passes stay
        // in step.
        const qreal altura = P.AlturaTexto(texto, fonte, largura);
        P.Garantir(altura);
        P.TextoEm(texto, fonte, cor, P.Area().left(), P.Y(), largura);
        P.Avancar(altura);
    }

    // A section title, kept on the page of what follows it (at least primeiro high).
    void Secao(const QString& titulo, qreal primeiro = 0)
    {
        const QFont fonte = FonteRelatorio(11.5, true);
        const qreal altura = P.AlturaTexto(titulo, fonte, P.Area().width());
        // The gap is added before Garantir, so after a page break it disappears with the cursor
        // going back to the top.
        P.Avancar(P.mm(3));
        // Keep-with-next: the title, its rule and at least 12 mm of content (or primeiro, when
        // larger) must fit, otherwise the title moves to the next page.
        P.Garantir(altura + P.mm(2.5) + qMax(primeiro, P.mm(12)));
        P.TextoEm(titulo, fonte, kLegenda, P.Area().left(), P.Y(), P.Area().width());
        P.Avancar(altura + P.mm(0.8));
        if (Pintor()) {
            Pintor()->setPen(QPen(kLegenda, P.mm(0.3)));
            Pintor()->drawLine(QPointF(P.Area().left(), P.Y()), QPointF(P.Area().right(), P.Y()));
        }
        P.Avancar(P.mm(1.5));
    }

    // Caption and value pairs, one per line; long values wrap under their caption's column.
    void Campos(const QList<QPair<QString, QString>>& campos)
    {
        const QFont legenda = FonteRelatorio(9.5, true);
        const QFont valor = FonteRelatorio(10);
        // The caption column is 32 mm wide; the value wraps in what remains, and the row takes the
        // taller of the two.
        const qreal coluna = P.mm(32);
        const qreal largura = P.Area().width() - coluna;
        for (const auto& [nome, texto] : campos) {
            const QString mostrado = texto.trimmed().isEmpty() ? QStringLiteral("—") : texto;
            const qreal altura = qMax(P.AlturaTexto(mostrado, valor, largura), P.AlturaTexto(nome, legenda, coluna));
            P.Garantir(altura);
            P.TextoEm(nome + QLatin1Char(':'), legenda, kSuave, P.Area().left(), P.Y(), coluna);
            P.TextoEm(mostrado, valor, kTexto, P.Area().left() + coluna, P.Y(), largura);
            P.Avancar(altura + P.mm(0.3));
        }
    }

    struct TColuna {
        QString titulo;
        qreal fracao;
        Qt::Alignment alinhamento;
    };

    QList<TColuna> ColunasItens() const
    {
        // The fractions add up to 1, so the five columns fill the area's width.
        return {{QStringLiteral("Descrição"), 0.44, Qt::AlignLeft},
                {QStringLiteral("Tipo"), 0.12, Qt::AlignLeft},
                {QStringLiteral("Qtd."), 0.10, Qt::AlignRight},
                {QStringLiteral("Valor unit."), 0.17, Qt::AlignRight},
                {QStringLiteral("Total"), 0.17, Qt::AlignRight}};
    }

    // One table row of those columns at the cursor; the header row is shaded, and so is every other row.
    void LinhaTabela(const QList<TColuna>& colunas, const QStringList& celulas, const QFont& fonte, bool cabecalho,
                     bool listrada)
    {
        const qreal folga = P.mm(1.1);
        const qreal largura = P.Area().width();
        const qreal altura = AlturaLinha(colunas, celulas, fonte);
        P.Garantir(altura);
        // Shading is painted before the text so the text lies on it.
        if (Pintor() && (cabecalho || listrada))
            Pintor()->fillRect(QRectF(P.Area().left(), P.Y(), largura, altura),
                               cabecalho ? kFundoCabecalho : QColor(0xF7, 0xF9, 0xFB));
        qreal x = P.Area().left();
        for (int i = 0; i < colunas.size(); ++i) {
            // Each column's width is its share of the area; the padding is taken off both sides of
            // the text.
            const qreal w = largura * colunas[i].fracao;
            P.TextoEm(celulas[i], fonte, cabecalho ? kAzul : kTexto, x + folga, P.Y() + folga, w - 2 * folga,
                      colunas[i].alinhamento);
            x += w;
        }
        P.Avancar(altura);
    }

    qreal AlturaLinha(const QList<TColuna>& colunas, const QStringList& celulas, const QFont& fonte) const
    {
        const qreal folga = P.mm(1.1);
        qreal altura = 0;
        for (int i = 0; i < colunas.size(); ++i)
            altura = qMax(altura, P.AlturaTexto(celulas[i], fonte, P.Area().width() * colunas[i].fracao - 2 * folga));
        return altura + 2 * folga;
    }

    void CabecalhoTabela(const QList<TColuna>& colunas)
    {
        QStringList titulos;
        for (const TColuna& c : colunas)
            titulos << c.titulo;
        LinhaTabela(colunas, titulos, FonteRelatorio(9.5, true), true, false);
    }

    // A table row at the cursor; the one that opens a page repeats the column titles above it.
    void LinhaPaginada(const QList<TColuna>& colunas, const QStringList& celulas, bool listrada)
    {
        // Comparing the page before and after Garantir is how a break is detected, so the titles
        // are repeated only on the page the break opened.
        const int pagina = P.Pagina();
        P.Garantir(AlturaLinha(colunas, celulas, FonteRelatorio(9.5)));
        if (P.Pagina() != pagina)
            CabecalhoTabela(colunas);
        LinhaTabela(colunas, celulas, FonteRelatorio(9.5), false, listrada);
    }

    void Itens()
    {
        Secao(QStringLiteral("Itens"));
        if (D.Itens.isEmpty()) {
            Linha(QStringLiteral("Nenhum item lançado."), FonteRelatorio(10), kSuave, P.Area().width());
            return;
        }
        // The titles are drawn once here; later pages get them from LinhaPaginada.
        CabecalhoTabela(ColunasItens());
        double total = 0;
        for (int i = 0; i < D.Itens.size(); ++i) {
            const TItemRelatorio& item = D.Itens[i];
            // Odd rows are shaded. Only the type "servico" reads as Serviço; any other value is
            // shown as Produto.
            LinhaPaginada(ColunasItens(),
                          {item.Descricao,
                           item.Tipo == QLatin1String("servico") ? QStringLiteral("Serviço") : QStringLiteral("Produto"),
                           Quantidade(item.Quantidade), Dinheiro(item.ValorUnitario), Dinheiro(item.Total)},
                          i % 2 == 1);
            // The total adds each item's stored Total, not quantity times unit value.
            total += item.Total;
        }
        P.Avancar(P.mm(2));
        Linha(QStringLiteral("Total da ordem: ") + Dinheiro(total), FonteRelatorio(11.5, true), kAzul,
              P.Area().width());
    }

    // The order's checklist: each item with its answer, a photo answer's picture under its row; then
    // the custom fields that hold a value.
    void Checklist()
    {
        if (!D.ChecklistNome.isEmpty()) {
            const QList<TColuna> colunas{{QStringLiteral("Item"), 0.62, Qt::AlignLeft},
                                         {QStringLiteral("Resposta"), 0.38, Qt::AlignLeft}};
            Secao(QStringLiteral("Checklist — ") + D.ChecklistNome);
            CabecalhoTabela(colunas);
            // A photo answer gets a 30 mm high, 4:3 box aligned with the answer column at 62% of
            // the width.
            const qreal alturaFoto = P.mm(30);
            for (int i = 0; i < D.Checklist.size(); ++i) {
                const TRespostaRelatorio& r = D.Checklist[i];
                LinhaPaginada(colunas, {r.Pergunta, r.Resposta.isEmpty() ? QStringLiteral("—") : r.Resposta},
                              i % 2 == 1);
                if (r.Foto.isEmpty())
                    continue;
                P.Garantir(alturaFoto + P.mm(2));
                Foto(r.Foto, QRectF(P.Area().left() + P.Area().width() * 0.62, P.Y() + P.mm(1), alturaFoto * 4 / 3,
                                    alturaFoto));
                P.Avancar(alturaFoto + P.mm(2));
            }
        }
        // The custom fields are drawn whether or not a checklist was.
        if (D.Campos.isEmpty())
            return;
        Secao(QStringLiteral("Campos da ordem"));
        QList<QPair<QString, QString>> campos;
        for (const TRespostaRelatorio& c : D.Campos)
            campos.append({c.Pergunta, c.Resposta});
        Campos(campos);
    }

    void Fotos()
    {
        if (D.Fotos.isEmpty())
            return;
        const qreal espaco = P.mm(4);
        // Three photos per row with 4 mm between them: for a width W the side is (W - 8 mm) / 3,
        // and each box is half as tall as it is wide.
        const qreal lado = (P.Area().width() - (kFotosPorLinha - 1) * espaco) / kFotosPorLinha;
        const qreal alturaFoto = lado * 0.5;
        // The section title asks for one photo row plus 5 mm, so it never stands alone at the foot
        // of a page.
        Secao(QStringLiteral("Fotos"), alturaFoto + P.mm(5));
        const QFont fonte = FonteRelatorio(8.5);
        for (int inicio = 0; inicio < D.Fotos.size(); inicio += kFotosPorLinha) {
            const int fim = qMin<int>(inicio + kFotosPorLinha, D.Fotos.size());
            qreal legenda = 0;
            for (int i = inicio; i < fim; ++i)
                legenda = qMax(legenda, P.AlturaTexto(D.Fotos[i].Descricao, fonte, lado));
            // Room is taken for the row as a whole, using the tallest caption among its photos.
            P.Garantir(alturaFoto + P.mm(1) + legenda);
            for (int i = inicio; i < fim; ++i) {
                const QRectF caixa(P.Area().left() + (i - inicio) * (lado + espaco), P.Y(), lado, alturaFoto);
                Foto(D.Fotos[i].Bytes, caixa);
                P.TextoEm(D.Fotos[i].Descricao, fonte, kSuave, caixa.left(), caixa.bottom() + P.mm(1), lado,
                          Qt::AlignHCenter);
            }
            // The row advance adds the same gap below it as between the columns.
            P.Avancar(alturaFoto + P.mm(1) + legenda + espaco);
        }
    }

    // The picture fitted into the box on a light background; decoded only when painting.
    void Foto(const QByteArray& bytes, const QRectF& caixa)
    {
        if (!Pintor())
            return;
        Pintor()->fillRect(caixa, kFundoCabecalho);
        // Decoded at no more than the box's longer side in device pixels, so a large photo is
        // never held full size while drawing.
        const QImage imagem = LerImagem(bytes, int(qMax(caixa.width(), caixa.height())));
        if (imagem.isNull()) {
            Pintor()->setPen(kSuave);
            Pintor()->setFont(FonteRelatorio(9));
            Pintor()->drawText(caixa, Qt::AlignCenter, QStringLiteral("Imagem ilegível"));
            return;
        }
        // The image is scaled to fit the box keeping its proportions and is centred inside it.
        QSizeF tamanho = QSizeF(imagem.size()).scaled(caixa.size(), Qt::KeepAspectRatio);
        const QRectF alvo(caixa.center() - QPointF(tamanho.width() / 2, tamanho.height() / 2), tamanho);
        Pintor()->drawImage(alvo, imagem);
    }

    void Assinaturas()
    {
        const qreal espaco = P.mm(10);
        const qreal largura = (P.Area().width() - espaco) / 2;
        const qreal alturaImagem = P.mm(18);
        const QFont nome = FonteRelatorio(10, true);
        const QFont rotulo = FonteRelatorio(9);
        const QString tecnico = D.TecnicoNome.isEmpty() ? QStringLiteral("—") : D.TecnicoNome;
        const QString cliente = D.ClienteNome.isEmpty() ? QStringLiteral("—") : D.ClienteNome;
        // The text block under the signatures is the taller of the two names plus one label line,
        // measured on a single letter.
        const qreal textos = qMax(P.AlturaTexto(tecnico, nome, largura), P.AlturaTexto(cliente, nome, largura)) +
                             P.AlturaTexto(QStringLiteral("X"), rotulo, largura);
        // The section title is kept together with the whole signature block, which then gets its
        // own room check.
        Secao(QStringLiteral("Assinaturas"), alturaImagem + P.mm(2) + textos);
        P.Garantir(alturaImagem + P.mm(2) + textos);
        const qreal y = P.Y();
        Assinatura(D.AssinaturaTecnico, tecnico, QStringLiteral("Técnico responsável"),
                   QRectF(P.Area().left(), y, largura, alturaImagem), nome, rotulo);
        Assinatura(D.AssinaturaCliente, cliente, QStringLiteral("Assinatura do cliente"),
                   QRectF(P.Area().left() + largura + espaco, y, largura, alturaImagem), nome, rotulo);
        P.Avancar(alturaImagem + P.mm(2) + textos);
    }

    void Assinatura(const QByteArray& png, const QString& nome, const QString& rotulo, const QRectF& caixa,
                    const QFont& fonteNome, const QFont& fonteRotulo)
    {
        if (Pintor()) {
            const QImage imagem = QImage::fromData(png);
            if (imagem.isNull()) {
                Pintor()->setPen(kSuave);
                Pintor()->setFont(FonteRelatorio(9));
                Pintor()->drawText(caixa, Qt::AlignCenter, QStringLiteral("Sem assinatura"));
            } else {
                const QSizeF tamanho = QSizeF(imagem.size()).scaled(caixa.size(), Qt::KeepAspectRatio);
                // The signature is centred horizontally and rests on the line drawn below it.
                Pintor()->drawImage(
                    QRectF(QPointF(caixa.center().x() - tamanho.width() / 2, caixa.bottom() - tamanho.height()),
                           tamanho),
                    imagem);
            }
            Pintor()->setPen(QPen(kTexto, P.mm(0.3)));
            Pintor()->drawLine(caixa.bottomLeft(), caixa.bottomRight());
        }
        const qreal y = caixa.bottom() + P.mm(1.5);
        // The name is centred under the line, and the label follows under the name at the height
        // the name took.
        const qreal alturaNome = P.TextoEm(nome, fonteNome, kTexto, caixa.left(), y, caixa.width(), Qt::AlignHCenter);
        P.TextoEm(rotulo, fonteRotulo, kSuave, caixa.left(), y + alturaNome, caixa.width(), Qt::AlignHCenter);
    }

    TPaginaRelatorio& P;
    const TDadosRelatorio& D;
    bool m_previa;
};

} // namespace

QByteArray GerarRelatorioPdf(const TDadosRelatorio& Dados, bool Previa, const QDateTime& Emissao)
{
    QByteArray pdf;
    QBuffer saida(&pdf);
    saida.open(QIODevice::WriteOnly);
    // The writer sends its output into the buffer, so pdf holds the whole document once painting
    // ends.
    QPdfWriter writer(&saida);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(kResolucao);
    writer.setCreator(QStringLiteral("Tarvik"));
    writer.setTitle(QStringLiteral("Relatório de Serviço — ") + IdentificacaoOrdem(Dados));

    TPaginaRelatorio::TRodape rodape;
    rodape.Esquerda = QStringLiteral("Emitido em ") + Emissao.toLocalTime().toString(kFormatoData);
    if (Previa) {
        rodape.Centro = QStringLiteral("PRÉVIA — ordem não concluída");
        rodape.MarcaDagua = QStringLiteral("PRÉVIA");
    }

    // First the pages are counted, then drawn with "Página N de M".
    TPaginaRelatorio contagem(writer, nullptr, rodape, 0);
    // The counting pass uses the same writer with no painter, so it only measures and counts
    // pages.
    TDesenho(contagem, Dados, Previa).Tudo();

    // The painter is opened on the writer only after counting, so the counting pass adds nothing
    // to the output.
    QPainter painter(&writer);
    TPaginaRelatorio pagina(writer, &painter, rodape, contagem.Pagina());
    TDesenho(pagina, Dados, Previa).Tudo();
    // Ending the painter completes the PDF in the buffer before its bytes are returned.
    painter.end();
    return pdf;
}

QString ReferenciaProvisoria(const QString& OrdemUUID)
{
    QString digitos = OrdemUUID;
    // Keeps only hexadecimal characters, then the first eight in upper case; a shorter input gives
    // a shorter reference.
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9A-Fa-f]")));
    return digitos.left(8).toUpper();
}

QString NomeArquivoRelatorio(int OrdemNumero, const QString& ClienteNome)
{
    QString cliente = ClienteNome.trimmed();
    // Runs of backslash, slash, colon, asterisk, question mark, quote, angle brackets, bar or
    // control characters become one hyphen, e.g. "ACME/Filial" for order 57 gives
    // "OS-57-ACME-Filial.pdf".
    cliente.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1F]+")), QStringLiteral("-"));
    // An order not yet numbered by the server (zero or less) is named "nova".
    const QString numero = OrdemNumero > 0 ? QString::number(OrdemNumero) : QStringLiteral("nova");
    return cliente.isEmpty() ? QStringLiteral("OS-%1.pdf").arg(numero)
                             : QStringLiteral("OS-%1-%2.pdf").arg(numero, cliente);
}
