// The service report as a PDF: it opens, its pages hold what the order holds, long content flows onto
// further pages, and missing parts leave a report that still builds.
#include "support/OrdemParaRelatorio.h"
#include "support/PdfFerramentas.h"
#include "support/TempHome.h"

#include "controllers/ChecklistController.h"
#include "controllers/RelatorioOrdemController.h"
#include "db/Tdm.h"
#include "documentos/RelatorioPdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QRegularExpression>

namespace {

// Fixed emission moment in UTC that Gerar passes to every report build, so every build in these
// tests is given the same instant.
const QDateTime kEmissao(QDate(2026, 3, 10), QTime(17, 45), Qt::UTC);

// Encodes a JPEG photo at quality 85. The given colour fills the image and the top-left quarter is
// painted white, so at the default 1600×1200 a white 800×600 block sits over the colour and the
// picture is not one flat tone.
QByteArray Jpeg(QColor cor, QSize tamanho = {1600, 1200})
{
    QImage imagem(tamanho, QImage::Format_RGB32);
    imagem.fill(cor);
    QPainter p(&imagem);
    p.fillRect(QRect(QPoint(0, 0), tamanho / 2), Qt::white);
    // The painter is ended before the image is encoded, so the white fill has been applied when
    // save reads the pixels.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPEG", 85);
    return bytes;
}

// A signature image: three joined strokes 6 px wide on a transparent 600×200 canvas. It is saved
// as PNG so the transparency survives, which JPEG cannot hold.
QByteArray Assinatura()
{
    QImage imagem(600, 200, QImage::Format_ARGB32);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setPen(QPen(QColor(0x07, 0x41, 0x7A), 6));
    p.drawLine(40, 150, 200, 40);
    p.drawLine(200, 40, 330, 160);
    p.drawLine(330, 160, 560, 60);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return bytes;
}

// About 2,000 characters of accented Portuguese.
QString DescricaoLonga()
{
    QString texto;
    // Appends numbered sentences until the text reaches 2000 characters. A sentence is 78
    // characters for a one-digit step and 79 for a two-digit one, so steps 1–25 give 702 + 16 × 79
    // = 1966 and step 26 carries the text past 2000.
    for (int i = 1; texto.size() < 2000; ++i)
        texto +=
            QStringLiteral("Etapa %1: verificação da pressão, limpeza das serpentinas e inspeção elétrica. ").arg(i);
    // The cut at 2000 falls 34 characters into step 26, right after "pressão, ", so the last
    // character is a space. trimmed drops it and leaves 1999 characters, which the long-content
    // test asserts.
    return texto.left(2000).trimmed();
}

// Text without spaces and without the footer, so that words split across lines or pages compare whole.
QString Compacto(QString texto)
{
    // The footer goes first, while its spaces still separate the words its patterns match. Once
    // whitespace is gone, "Emitido em" and "Página N de N" would no longer match and would stay
    // between the compared words.
    texto.remove(QRegularExpression(QStringLiteral("Emitido em \\S+ \\S+")));
    texto.remove(QRegularExpression(QStringLiteral("Página \\d+ de \\d+")));
    texto.remove(QRegularExpression(QStringLiteral("\\s+")));
    return texto;
}

class RelatorioPdfTest : public LocalDbTest {
protected:
    // Loads the order's report data through the controller and builds the PDF with the fixed
    // emission moment, passing previa straight through. The load is checked with EXPECT, not
    // ASSERT, so a failed load still reaches the build and the test goes on.
    QByteArray Gerar(const QString& uuid, bool previa = false)
    {
        TDadosRelatorio dados;
        EXPECT_TRUE(TRelatorioOrdemController::GetDados(uuid, dados));
        return GerarRelatorioPdf(dados, previa, kEmissao);
    }

    static int Paginas(const QByteArray& pdf)
    {
        // QBuffer takes a pointer to a non-const QByteArray, hence the copy of the const input.
        QByteArray copia = pdf;
        QBuffer buffer(&copia);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument documento;
        documento.load(&buffer);
        EXPECT_EQ(documento.status(), QPdfDocument::Status::Ready);
        return documento.pageCount();
    }

    // Folder under screenshots beside the test binary's directory, used as the prefix for the page
    // images each test writes with PaginasEmPng.
    static QString Pasta() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/"); }
};

} // namespace

TEST_F(RelatorioPdfTest, ItsTextHoldsTheOrderClientItemsAndTotal)
{
    // Four items, two photos and both signatures: an order with every part present that still fits
    // on one page.
    const QString uuid = GravarOrdemParaRelatorio({.itens = 4,
                                                   .fotos = {Jpeg(Qt::darkCyan), Jpeg(Qt::darkRed)},
                                                   .assinaturaTecnico = Assinatura(),
                                                   .assinaturaCliente = Assinatura()});
    const QByteArray pdf = Gerar(uuid);
    EXPECT_EQ(Paginas(pdf), 1);
    const QString texto = TextoDoPdf(pdf);
    // pdftotext output is empty without that tool; stopping here keeps every check below from
    // failing on its own.
    ASSERT_FALSE(texto.isEmpty()) << "pdftotext (poppler-utils) must be installed";

    // 2 × 12,85 + 3 × 25,35 + 1 × 37,85 + 2 × 50,35
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(texto.contains(DescricaoItem(i))) << DescricaoItem(i).toStdString();
    // R$ 100,70 is the fourth item's line, 2 × 50,35. The four lines in the comment above add up
    // to 25,70 + 76,05 + 37,85 + 100,70 = 240,30, the order total. A failing string is printed
    // with the whole extracted text.
    for (const QString& esperado :
         {QStringLiteral("000123"), QStringLiteral("Padaria São João & Filhos Ltda"), QStringLiteral("Concluída"),
          QStringLiteral("Total da ordem: R$ 240,30"), QStringLiteral("R$ 100,70"), kEmpresaRelatorio,
          QStringLiteral("45.723.174/0001-10"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("(19) 3232-4100"),
          kTecnicoRelatorio, QStringLiteral("Assinatura do cliente"), QStringLiteral("Foto 2 do equipamento"),
          QStringLiteral("Emitido em"), QStringLiteral("Página 1 de 1")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // Built without previa, a finished order carries no preview mark. With both signatures
    // present, no "Sem assinatura" text appears.
    EXPECT_FALSE(texto.contains(QStringLiteral("PRÉVIA")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Sem assinatura")));
    PaginasEmPng(pdf, Pasta() + QStringLiteral("relatorio-curto"), 80);
}

TEST_F(RelatorioPdfTest, TheChecklistAndTheCustomFieldsAreInTheReportWithTheirAnswers)
{
    // One item, then checklist model 10 with one item of each answer type (sim_nao, numero, data,
    // foto, texto). Two custom fields follow, and the list field takes its options one per line.
    const QString uuid = GravarOrdemParaRelatorio({.itens = 1});
    for (const char* sql :
         {"INSERT INTO checklist_modelo (id, empresa_id, nome) VALUES (10, 1, 'Preventiva de câmara fria')",
          "INSERT INTO checklist_itens (id, modelo_id, posicao, descricao, tipo, opcoes) VALUES "
          "(1, 10, 1, 'Porta veda sem frestas', 'sim_nao', NULL), (2, 10, 2, 'Temperatura interna (°C)', 'numero', "
          "NULL), (3, 10, 3, 'Data da troca do filtro', 'data', NULL), (4, 10, 4, 'Foto do painel', 'foto', NULL), "
          "(5, 10, 5, 'Observações', 'texto', NULL)",
          "INSERT INTO campos_personalizados (id, empresa_id, nome, tipo, opcoes) VALUES (1, 1, 'Gás refrigerante', "
          "'lista', 'R-22\nR-404A'), (2, 1, 'Número de série', 'texto', NULL)"})
        dm->conexao.exec(QString::fromUtf8(sql));
    // No WHERE clause: every order in the database is tied to model 10, including the one written
    // above.
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET checklist_modelo_id = 10"));
    // Answers are stored in raw form (nao, a dot decimal, an ISO date), and the checks below
    // expect them shown as Não, -18,5 and 02/12/2026. Item 5 stays unanswered and custom field 2
    // stays empty.
    TChecklistController::Responder(uuid, 1, QStringLiteral("nao"));
    TChecklistController::Responder(uuid, 2, QStringLiteral("-18.5"));
    TChecklistController::Responder(uuid, 3, QStringLiteral("2026-12-02"));
    TChecklistController::ResponderComFoto(uuid, 4, QStringLiteral("Foto do painel"), Jpeg(Qt::darkGreen));
    TChecklistController::PreencherCampo(uuid, 1, QStringLiteral("R-404A"));

    const QByteArray pdf = Gerar(uuid);
    const QString texto = TextoDoPdf(pdf);
    for (const QString& esperado :
         {QStringLiteral("Checklist — Preventiva de câmara fria"), QStringLiteral("Porta veda sem frestas"),
          QStringLiteral("Não"), QStringLiteral("-18,5"), QStringLiteral("02/12/2026"), QStringLiteral("Foto anexada"),
          QStringLiteral("Campos da ordem"), QStringLiteral("Gás refrigerante"), QStringLiteral("R-404A")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Número de série"))) << "a field without a value is left out";
    PaginasEmPng(pdf, Pasta() + QStringLiteral("relatorio-checklist"), 80);
}

TEST_F(RelatorioPdfTest, LongContentFlowsOntoFurtherPagesWhole)
{
    // Seven photos, one more than the report shows.
    QList<QByteArray> fotos;
    for (QColor cor :
         {Qt::darkCyan, Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkMagenta, Qt::darkYellow, Qt::black})
        fotos << Jpeg(cor);
    const QString descricao = DescricaoLonga();
    // Matches the count traced in DescricaoLonga: a 2000-character cut whose trailing space
    // trimmed removes.
    ASSERT_EQ(descricao.size(), 2000 - 1);
    // Number 0 marks an order not yet numbered. Fifty items, the long description and seven photos
    // force several pages.
    const QString uuid = GravarOrdemParaRelatorio({.numero = 0,
                                                   .cliente = QStringLiteral("Açougue e Mercearia Irmãos Conceição"),
                                                   .descricao = descricao,
                                                   .itens = 50,
                                                   .fotos = fotos,
                                                   .assinaturaTecnico = Assinatura(),
                                                   .assinaturaCliente = Assinatura()});
    const QByteArray pdf = Gerar(uuid);
    const int paginas = Paginas(pdf);
    EXPECT_GE(paginas, 3);
    const QString texto = TextoDoPdf(pdf);
    // Both %1 take the page count, so this finds the last page's footer, e.g. "Página 3 de 3" for
    // a three-page report.
    EXPECT_TRUE(texto.contains(QStringLiteral("Página %1 de %1").arg(paginas)));
    // Not numbered yet: a short reference of its own, marked as provisional, stands for the number.
    EXPECT_TRUE(texto.contains(QStringLiteral("Ref. provisória: ") + uuid.mid(1, 8))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("OS Nº")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Açougue e Mercearia Irmãos Conceição")));
    // Both sides are compacted, so a word broken across lines or pages, or cut by a page footer,
    // still matches as one run.
    EXPECT_TRUE(Compacto(texto).contains(Compacto(descricao))) << "the whole description, in order";
    for (int i = 1; i <= 50; ++i)
        EXPECT_TRUE(Compacto(texto).contains(Compacto(DescricaoItem(i)))) << i;
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(texto.contains(QStringLiteral("Foto %1 do equipamento").arg(i))) << i;
    EXPECT_FALSE(texto.contains(QStringLiteral("Foto 7 do equipamento"))) << "six photos at most";
    PaginasEmPng(pdf, Pasta() + QStringLiteral("relatorio-longo"), 80);
}

TEST_F(RelatorioPdfTest, AnOrderMissingPartsStillBuilds)
{
    // One order shape per case, with the strings its report must hold besides the title.
    struct Caso {
        const char* nome;
        TOrdemRelatorioTeste ordem;
        QStringList esperados;
    };
    const QList<Caso> casos{
        {"no items",
         {.itens = 0, .assinaturaTecnico = Assinatura(), .assinaturaCliente = Assinatura()},
         {QStringLiteral("Nenhum item lançado.")}},
        {"no photos", {.itens = 2, .assinaturaTecnico = Assinatura(), .assinaturaCliente = Assinatura()}, {}},
        {"no signatures", {.itens = 2, .fotos = {Jpeg(Qt::darkGreen)}}, {QStringLiteral("Sem assinatura")}},
        {"nothing at all", {.descricao = QString(), .itens = 0}, {QStringLiteral("Nenhum item lançado.")}},
    };
    for (const Caso& caso : casos) {
        const QByteArray pdf = Gerar(GravarOrdemParaRelatorio(caso.ordem));
        // Each case, however little it holds, fits on one page and shows the title.
        EXPECT_EQ(Paginas(pdf), 1) << caso.nome;
        const QString texto = TextoDoPdf(pdf);
        EXPECT_TRUE(texto.contains(QStringLiteral("Relatório de Serviço"))) << caso.nome;
        for (const QString& esperado : caso.esperados)
            EXPECT_TRUE(texto.contains(esperado)) << caso.nome << ": " << esperado.toStdString();
        // The photo section heading appears exactly when the order has at least one photo.
        EXPECT_EQ(texto.contains(QStringLiteral("Fotos")), !caso.ordem.fotos.isEmpty()) << caso.nome;
    }
}

// The issuer's address is the company's and the client's is the client's, part by part: a number, a
// complement or any other part one of them lacks is never taken from the other.
TEST_F(RelatorioPdfTest, TheCompanyAndTheClientEachShowTheirOwnAddress)
{
    // Each case pairs the company's and the client's address with the single line each is expected
    // to print as.
    struct Caso {
        const char* nome;
        TEnderecoTeste empresa;
        TEnderecoTeste cliente;
        QString linhaEmpresa;
        QString linhaCliente; // empty: the client has no address at all
    };
    // Expected lines follow "street, number, complement - district - city/UF - CEP code", and each
    // empty part is dropped with its separator. For example, the fourth case's company holds only
    // city and state and prints just "Campinas/SP". The client lines carry no CEP because no
    // client address here gives one.
    const QList<Caso> casos{
        {"same street, different numbers and complements",
         {"Avenida das Palmeiras", "1500", "Sala 3", "Centro", "Campinas", "SP", "13070178"},
         {"Avenida das Palmeiras", "2354", "Loja 2", "Jardim Paraíso", "Campinas", "SP", {}},
         "Avenida das Palmeiras, 1500, Sala 3 - Centro - Campinas/SP - CEP 13070178",
         "Avenida das Palmeiras, 2354, Loja 2 - Jardim Paraíso - Campinas/SP"},
        {"the company without number or complement",
         {"Avenida Brasil", {}, {}, "Jardim Chapadão", "Campinas", "SP", "13070178"},
         {"Rua Barão de Jaguara", "712", "Fundos", "Centro", "Campinas", "SP", {}},
         "Avenida Brasil - Jardim Chapadão - Campinas/SP - CEP 13070178",
         "Rua Barão de Jaguara, 712, Fundos - Centro - Campinas/SP"},
        {"the client without number, complement or district",
         {"Avenida Brasil", "1500", "Bloco B", "Jardim Chapadão", "Campinas", "SP", {}},
         {"Estrada do Capivari", {}, {}, {}, "Valinhos", "SP", {}},
         "Avenida Brasil, 1500, Bloco B - Jardim Chapadão - Campinas/SP",
         "Estrada do Capivari - Valinhos/SP"},
        {"the company with only its city, the client whole",
         {{}, {}, {}, {}, "Campinas", "SP", {}},
         {"Rua Barão de Jaguara", "712", "Sala 4", "Centro", "Campinas", "SP", {}},
         "Campinas/SP",
         "Rua Barão de Jaguara, 712, Sala 4 - Centro - Campinas/SP"},
        {"the client without any address",
         {"Avenida Brasil", "1500", {}, "Jardim Chapadão", "Campinas", "SP", {}},
         {},
         "Avenida Brasil, 1500 - Jardim Chapadão - Campinas/SP",
         {}},
    };
    for (const Caso& caso : casos) {
        const QString texto =
            TextoDoPdf(Gerar(GravarOrdemParaRelatorio({.empresa = caso.empresa, .enderecoCliente = caso.cliente})));
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        // The company's block comes right under the heading, before the client's section.
        const qsizetype secaoCliente = linhas.indexOf(QStringLiteral("Cliente"));
        // Greater than zero guarantees at least one line above the client's section, which is
        // taken as the company's block.
        ASSERT_GT(secaoCliente, 0) << caso.nome << "\n" << texto.toStdString();
        const QStringList cabecalho = linhas.mid(0, secaoCliente);
        EXPECT_TRUE(cabecalho.contains(caso.linhaEmpresa))
            << caso.nome << ": " << caso.linhaEmpresa.toStdString() << "\n"
            << texto.toStdString();
        // The client's section, up to the next one, holds the client's address whole (or "—").
        const qsizetype secaoAtendimento = linhas.indexOf(QStringLiteral("Atendimento"), secaoCliente);
        // The client's section runs from its heading up to, not including, the Atendimento
        // heading.
        const QStringList secao = linhas.mid(secaoCliente, secaoAtendimento - secaoCliente);
        // A client with no address at all is expected to show a lone em dash.
        EXPECT_TRUE(secao.contains(caso.linhaCliente.isEmpty() ? QStringLiteral("—") : caso.linhaCliente))
            << caso.nome << "\n"
            << texto.toStdString();
    }
}

// A photo's caption is its description with the file name the editor added on a line of its own.
TEST_F(RelatorioPdfTest, APhotoCaptionKeepsDescriptionAndFileNameApart)
{
    // One photo. Its stored description is then overwritten with a caption whose second line is a
    // file name.
    const QString uuid = GravarOrdemParaRelatorio({.fotos = {Jpeg(Qt::darkCyan)}});
    dm->conexao.exec(QStringLiteral("UPDATE ordem_servico_anexos SET descricao = :descricao WHERE ordem_uuid = :uuid"),
                     {{QStringLiteral("descricao"), QStringLiteral("Foto do equipamento\nbig.jpg")},
                      {QStringLiteral("uuid"), uuid}});
    const QByteArray pdf = Gerar(uuid);
    const QStringList linhas = TextoDoPdf(pdf).split(QLatin1Char('\n'));
    // Page images are written before the checks, so they exist even when the ASSERT below ends the
    // test.
    PaginasEmPng(pdf, Pasta() + QStringLiteral("relatorio-legenda-foto"), 80);
    const qsizetype descricao = linhas.indexOf(QStringLiteral("Foto do equipamento"));
    ASSERT_GE(descricao, 0) << linhas.join(QLatin1Char('\n')).toStdString();
    // value returns an empty string past the end of the list, so a caption with nothing after it
    // fails the comparison instead of reading out of range.
    EXPECT_EQ(linhas.value(descricao + 1), QStringLiteral("big.jpg"));
}

TEST_F(RelatorioPdfTest, AnOrderInProgressIsMarkedAsAPreview)
{
    // An order in progress, built with previa true.
    const QString uuid = GravarOrdemParaRelatorio({.status = QStringLiteral("EM_ANDAMENTO")});
    const QString texto = TextoDoPdf(Gerar(uuid, true));
    EXPECT_TRUE(texto.contains(QStringLiteral("PRÉVIA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Em andamento")));
}

TEST_F(RelatorioPdfTest, AnOrderNotOnTheDeviceGivesNoData)
{
    TDadosRelatorio dados;
    QString aviso;
    // GetDados reports the missing order through the callback and returns false. The lambda
    // captures the message so its text can be checked.
    EXPECT_FALSE(TRelatorioOrdemController::GetDados(QStringLiteral("{NAO-EXISTE}"), dados,
                                                     [&aviso](const QString& Msg, TMsgDlgType) { aviso = Msg; }));
    EXPECT_EQ(aviso, QStringLiteral("Ordem não encontrada!"));
}

TEST(NomeArquivoRelatorio, NamesTheFileAfterNumberAndClient)
{
    // Number 0 gives "nova" in place of the number. "/", ":" and the double quotes each become "-"
    // while spaces stay, and an empty client name leaves only the number.
    EXPECT_EQ(NomeArquivoRelatorio(123, QStringLiteral("Padaria São João")),
              QStringLiteral("OS-123-Padaria São João.pdf"));
    EXPECT_EQ(NomeArquivoRelatorio(0, QStringLiteral("Padaria São João")),
              QStringLiteral("OS-nova-Padaria São João.pdf"));
    EXPECT_EQ(NomeArquivoRelatorio(7, QStringLiteral("A/B: \"C\"")), QStringLiteral("OS-7-A-B- -C-.pdf"));
    EXPECT_EQ(NomeArquivoRelatorio(7, QString()), QStringLiteral("OS-7.pdf"));
}
