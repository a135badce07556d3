// The signature pad: the points it records from the pointer, what it paints, clearing, and the
// picture OK hands back and the overview stores.
#include "AssinaturaTestSupport.h"

#include "controllers/OrdemServicoController.h"
#include "ui/Dialogs.h"
#include "ui/ModalResult.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "views/FrmColetarAssinaturas.h"
#include "views/FrmColetasAssinaturas.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// Fully opaque; the only colour strokes may have, apart from white and their blended edges.
constexpr QRgb kAzulEscuro = 0xFF00008B;

// State of a point as the pad stores it: 0 starts a stroke, 1 continues it, 2 ends it.
struct PontoEsperado {
    float x, y;
    int estado;
};

bool MesmosPontos(const QList<TAssinatura>& obtidos, const QList<PontoEsperado>& esperados)
{
    if (obtidos.size() != esperados.size())
        return false;
    for (int i = 0; i < obtidos.size(); ++i) {
        const TAssinatura& o = obtidos[i];
        const PontoEsperado& e = esperados[i];
        // Exact float comparison works because every expected coordinate is a sum of halves,
        // quarters and eighths, which floats hold exactly.
        if (o.PosicaoCursor.X != e.x || o.PosicaoCursor.Y != e.y || o.PosState != e.estado)
            return false;
    }
    return true;
}

QString Descrever(const QList<TAssinatura>& pontos)
{
    QStringList partes;
    for (const TAssinatura& p : pontos)
        partes << QStringLiteral("(%1,%2,%3)").arg(p.PosicaoCursor.X).arg(p.PosicaoCursor.Y).arg(p.PosState);
    return partes.join(QLatin1Char(' '));
}

// Near-white with a margin of 5 per channel, so faint antialiasing is not counted as ink.
bool Branco(QRgb p)
{
    return qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250;
}

// A pad opened on its own, without the overview; the caller never frees it.
TFrmColetasAssinaturas* PadSozinho()
{
    auto* pad = new TFrmColetasAssinaturas;
    pad->ShowModal();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(pad));
    return pad;
}

} // namespace

using AssinaturaPadTest = AssinaturaTest;

TEST_F(AssinaturaPadTest, PointsAreRecordedByTheirStatesAndTheThreshold)
{
    struct Caso {
        const char* nome;
        QList<PontoEsperado> dados;
        QList<PontoEsperado> gravados;
    };
    // A continuation 0.8 or less from the point before it is dropped: (10.5,10.5) lies about 0.71
    // from (10,10) and (10.75,10) lies 0.75 away, while (10.875,10) lies 0.875 away and is kept.
    // Whatever state the first point has, it is stored as a start.
    const Caso casos[] = {
        {"the first point always starts a stroke", {{5, 5, 1}}, {{5, 5, 0}}},
        {"a first end point starts a stroke too", {{5, 5, 2}}, {{5, 5, 0}}},
        {"a continuation 0.8 away or nearer is dropped",
         {{10, 10, 0}, {10.5f, 10.5f, 1}, {10.75f, 10, 1}},
         {{10, 10, 0}}},
        {"a continuation farther than 0.8 is kept",
         {{10, 10, 0}, {10.875f, 10, 1}, {10.875f, 10.875f, 1}},
         {{10, 10, 0}, {10.875f, 10, 1}, {10.875f, 10.875f, 1}}},
        {"starts and ends are kept even on the same spot",
         {{10, 10, 0}, {10, 10, 2}, {10, 10, 0}},
         {{10, 10, 0}, {10, 10, 2}, {10, 10, 0}}},
    };
    for (const Caso& c : casos) {
        // A fresh pad for each case, so no points carry over from one case to the next.
        TFrmColetasAssinaturas pad;
        for (const PontoEsperado& p : c.dados)
            pad.AdicionarPonto(p.x, p.y, quint8(p.estado));
        EXPECT_TRUE(MesmosPontos(pad.Pontos(), c.gravados)) << c.nome << ": " << Descrever(pad.Pontos()).toStdString();
    }
}

TEST_F(AssinaturaPadTest, StrokesDrawnWithThePointerBecomeAStoredPngOfDarkBlueStrokesOnWhite)
{
    TFrmColetarAssinaturas* visao = AbrirVisaoGeral();
    TFrmColetasAssinaturas* pad = AbrirPad(visao, "sbtn_ColetaAssCliente");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->lblTitle()->text(), QStringLiteral("Assintatura Cliente"));

    // Two strokes: a horizontal one, then, lifted, a vertical one.
    DesenharTraco(pad, Reta({40, 100}, {320, 100}));
    DesenharTraco(pad, Reta({180, 160}, {180, 420}));
    const QList<TAssinatura>& pontos = pad->Pontos();
    ASSERT_GT(pontos.size(), 10);
    EXPECT_EQ(pontos.first().PosState, 0);
    EXPECT_EQ(pontos.last().PosState, 2);
    int inicios = 0;
    for (const TAssinatura& p : pontos)
        inicios += p.PosState == 0;
    // Lifting the pointer between the strokes makes the second one begin with its own state-0
    // point.
    EXPECT_EQ(inicios, 2) << "each stroke starts anew";
    SaveScreenshot(pad, QStringLiteral("assinatura-pad"));

    QWidget* area = pad->findChild<QWidget*>(QStringLiteral("rect_assinatura"));
    const QSize tamanhoArea = area->size();
    // OK may free the pad, so the test keeps a guarded pointer to it.
    QPointer<TFrmColetasAssinaturas> vivo = pad;
    Tocar(pad->findChild<TTvkImage*>(QStringLiteral("img_ok")));
    // The pad closes and frees itself; while it still lives, its strokes are gone.
    EXPECT_TRUE(vivo.isNull() || vivo->isClosed());
    if (vivo) {
        EXPECT_TRUE(vivo->Pontos().isEmpty()) << "the list is cleared after OK";
    }

    QByteArray guardada;
    ASSERT_TRUE(TOrdemServicoController::CarregarAssinaturaCliente(ordemUuid, guardada));
    // The stored bytes begin with the standard PNG file signature.
    EXPECT_TRUE(guardada.startsWith(QByteArray::fromHex("89504e470d0a1a0a"))) << "PNG";
    QImage imagem;
    ASSERT_TRUE(imagem.loadFromData(guardada, "PNG"));
    // The picture has the drawing area's size, so the area coordinates given to Reta are pixel
    // coordinates in it.
    EXPECT_EQ(imagem.size(), tamanhoArea);

    // On the strokes: dark blue; away from them, and between the two strokes: white.
    for (const QPoint p : {QPoint(60, 100), QPoint(250, 100), QPoint(180, 250), QPoint(180, 400)})
        EXPECT_EQ(imagem.pixel(p), kAzulEscuro) << p.x() << "," << p.y();
    // (250,130) lies right of the vertical stroke and above its start at y=160, and below the
    // horizontal stroke, so it touches neither.
    for (const QPoint p : {QPoint(5, 5), QPoint(100, 300), QPoint(250, 130), QPoint(340, 500)})
        EXPECT_TRUE(Branco(imagem.pixel(p))) << p.x() << "," << p.y();
    int azuis = 0;
    int outras = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x) {
            const QRgb p = imagem.pixel(x, y);
            if (Branco(p))
                continue;
            // Antialiased edges blend dark blue into white: never any other hue.
            if (qBlue(p) >= qRed(p) && qAbs(qRed(p) - qGreen(p)) <= 2)
                ++azuis;
            else
                ++outras;
        }
    }
    // The strokes are 280 and 260 long; counting 3 pixels across for each, fewer than the full
    // width of 4, leaves room for lighter edges: more than 1620 pixels.
    EXPECT_GT(azuis, (280 + 260) * 3) << "strokes 4 units wide";
    EXPECT_EQ(outras, 0);

    // The overview shows the client's signature as present.
    EXPECT_TRUE(visao->findChild<TTvkImage*>(QStringLiteral("Image_AssValidado"))->isVisible());
    EXPECT_TRUE(visao->findChild<TTvkImage*>(QStringLiteral("Image_NAssValidado"))->isHidden());
    EXPECT_FALSE(visao->findChild<TTvkImage*>(QStringLiteral("imgAssCliente"))->isEmpty());
    QCoreApplication::processEvents(); // lets the row lay out its new icon
    SaveScreenshot(visao, QStringLiteral("assinaturas-visao-geral"));
}

TEST_F(AssinaturaPadTest, ATapRecordsOnePointThatOkRefuses)
{
    TFrmColetasAssinaturas* pad = PadSozinho();
    QWidget* area = pad->findChild<QWidget*>(QStringLiteral("rect_assinatura"));
    // A single tap records a single point.
    TapWindow(area, QPoint(150, 150));
    ASSERT_EQ(pad->Pontos().size(), 1);

    Tocar(pad->findChild<TTvkImage*>(QStringLiteral("img_ok")));
    TTvkMessageDialog* aviso = TTvkMessageDialog::Visible();
    ASSERT_NE(aviso, nullptr);
    // OK refuses a one-point drawing with an information dialog; the pad stays open, no picture is
    // made and the point is kept.
    EXPECT_EQ(aviso->Message(), QStringLiteral("Informe a assinatura do técnico.."));
    EXPECT_EQ(aviso->DlgType(), mtInformation);
    Tocar(aviso->Button(mrYes));
    EXPECT_FALSE(pad->isClosed());
    EXPECT_TRUE(pad->Assinatura().isNull());
    EXPECT_EQ(pad->Pontos().size(), 1);
}

TEST_F(AssinaturaPadTest, ClearAsksFirstAndKeepsTheDrawingOnNo)
{
    TFrmColetasAssinaturas* pad = PadSozinho();
    DesenharTraco(pad, Reta({40, 100}, {200, 150}));
    const qsizetype desenhados = pad->Pontos().size();
    ASSERT_GT(desenhados, 2);

    auto* limpar = pad->findChild<TTvkImage*>(QStringLiteral("img_clear"));
    // Clearing asks first; "No" keeps every point, "Yes" removes them all but leaves the pad open.
    Tocar(limpar);
    TTvkMessageDialog* pergunta = TTvkMessageDialog::Visible();
    ASSERT_NE(pergunta, nullptr);
    EXPECT_EQ(pergunta->Message(), QStringLiteral("Deseja limpar a assinatura ?"));
    EXPECT_EQ(pergunta->DlgType(), mtInformation);
    Tocar(pergunta->Button(mrNo));
    EXPECT_EQ(pad->Pontos().size(), desenhados);

    Tocar(limpar);
    Tocar(TTvkMessageDialog::Visible()->Button(mrYes));
    EXPECT_TRUE(pad->Pontos().isEmpty());
    EXPECT_FALSE(pad->isClosed());
}

// Leaving the pad, by the back arrow or Escape, stores nothing; a drawing on it is thrown away only
// after "Sim" to the question every editor asks.
TEST_F(AssinaturaPadTest, LeavingAsksBeforeThrowingTheDrawingAwayAndStoresNothing)
{
    const QString descartar = QStringLiteral("Descartar as alterações?");
    TFrmColetarAssinaturas* visao = AbrirVisaoGeral();
    // The same steps run for both ways out, back arrow and Escape, on the same overview.
    for (const bool porEscape : {false, true}) {
        SCOPED_TRACE(porEscape ? "Escape" : "back arrow");
        const auto sair = [porEscape](TFrmColetasAssinaturas* pad) { Sair(pad, "img_voltar", porEscape); };

        QPointer<TFrmColetasAssinaturas> pad = AbrirPad(visao, "sbtn_ColetaAssTecnico");
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->lblTitle()->text(), QStringLiteral("Assintatura Técnico"));
        // With nothing drawn, the pad closes without asking.
        sair(pad);
        EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr) << "nothing drawn: no question";
        EXPECT_TRUE(WaitUntil([&] { return pad.isNull() || pad->isClosed(); }));

        pad = AbrirPad(visao, "sbtn_ColetaAssTecnico");
        ASSERT_NE(pad, nullptr);
        DesenharTraco(pad, Reta({40, 100}, {200, 150}));
        const qsizetype desenhados = pad->Pontos().size();
        sair(pad);
        ASSERT_TRUE(WaitUntil([] { return TTvkMessageDialog::Visible() != nullptr; }));
        // Only one screenshot is taken, on the Escape pass.
        if (porEscape)
            SaveScreenshot(pad->window(), QStringLiteral("assinatura-pad-ao-sair"));
        // "No" keeps the pad open with the whole drawing; leaving again and answering "Yes" closes
        // it.
        Responder(descartar, mrNo);
        ASSERT_FALSE(pad.isNull());
        EXPECT_FALSE(pad->isClosed());
        EXPECT_EQ(pad->Pontos().size(), desenhados) << "the drawing stays";
        sair(pad);
        Responder(descartar, mrYes);
        EXPECT_TRUE(WaitUntil([&] { return pad.isNull() || pad->isClosed(); }));
    }

    QByteArray guardada;
    // Nothing was stored on either pass, so loading fails and the overview still shows the
    // technician's signature as missing.
    EXPECT_FALSE(TOrdemServicoController::CarregarAssinaturaTecnico(ordemUuid, guardada));
    EXPECT_TRUE(visao->findChild<TTvkImage*>(QStringLiteral("Image_NTecnicoValidado"))->isVisible());
}
