/*
 * Fixture for the signature screens. It opens its own database module and saves one order through
 * the order controller, and then drives the signature screens with real mouse events sent to the
 * window. A test usually calls AbrirVisaoGeral first, then AbrirPad or AssinarEConfirmar with a
 * signer's button name, and DesenharTraco draws strokes built by Reta.
 */
#include "AssinaturaTestSupport.h"

#include "PngTestSupport.h"
#include "controllers/OrdemServicoController.h"
#include "ui/FormRegistry.h"
#include "ui/TvkImage.h"
#include "views/FrmColetarAssinaturas.h"
#include "views/FrmColetasAssinaturas.h"

#include <QAbstractButton>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTest>
#include <QWindow>

void AssinaturaTest::SetUp()
{
    GuiTest::SetUp();
    modulo = std::make_unique<Tdm>();
    // dm refers to the fixture's module; TearDown clears it before releasing the module, so dm
    // never points at a destroyed one.
    dm = modulo.get();
    ASSERT_TRUE(dm->conexao.isConnected());
    TOrdemServico ordem;
    ordem.EmpresaID = 7;
    ordem.Tecnico_Uuid = QStringLiteral("{F-7-1}");
    ordem.Cliente_Uuid = QStringLiteral("{CLI-1}");
    ordem.Descricao = QStringLiteral("Manutenção do split da recepção");
    ordem.Status = QStringLiteral("EM_ANDAMENTO");
    ASSERT_TRUE(TOrdemServicoController::Salvar(ordem));
    // The query has no filter and relies on the table holding only the order just saved.
    ordemUuid = dm->conexao.scalar(QStringLiteral("SELECT ordem_uuid FROM ordem_servico")).toString();
    ASSERT_FALSE(ordemUuid.isEmpty());
}

void AssinaturaTest::TearDown()
{
    GuiTest::TearDown();
    dm = nullptr;
    modulo.reset();
}

TFrmColetarAssinaturas* AssinaturaTest::AbrirVisaoGeral()
{
    FrmColetarAssinaturas = new TFrmColetarAssinaturas;
    FrmColetarAssinaturas->setOrdem_Uuid(ordemUuid);
    // The global is cleared when the overview closes, so a stale pointer is not left behind for a
    // later test.
    FrmColetarAssinaturas->ShowModal([this](int r) {
        FrmColetarAssinaturas = nullptr;
        resultado = r;
    });
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FrmColetarAssinaturas));
    return FrmColetarAssinaturas;
}

TFrmColetasAssinaturas* AbrirPad(TFrmColetarAssinaturas* visao, const char* botao)
{
    auto* b = visao->findChild<QAbstractButton*>(QString::fromLatin1(botao));
    EXPECT_NE(b, nullptr) << botao;
    if (!b)
        return nullptr;
    Tocar(b);
    // The pad must already be the active form when the tap returns; otherwise pad is null and the
    // caller gets nullptr.
    auto* pad = qobject_cast<TFrmColetasAssinaturas*>(ActiveForm());
    EXPECT_NE(pad, nullptr);
    if (pad) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pad));
    }
    return pad;
}

void AssinarEConfirmar(TFrmColetarAssinaturas* visao, const char* botao)
{
    // A QPointer, because the pad may be deleted as it closes after OK.
    QPointer<TFrmColetasAssinaturas> pad = AbrirPad(visao, botao);
    ASSERT_NE(pad, nullptr);
    DesenharTraco(pad, Reta({60, 200}, {300, 260}));
    Tocar(pad->findChild<TTvkImage*>(QStringLiteral("img_ok")));
    // A failed store is reported over the pad while it closes.
    EXPECT_TRUE(WaitUntil([&] { return pad.isNull() || pad->isClosed(); }));
}

void DesenharTraco(TFrmColetasAssinaturas* pad, const QList<QPoint>& pontos)
{
    ASSERT_FALSE(pontos.isEmpty());
    QWidget* area = pad->findChild<QWidget*>(QStringLiteral("rect_assinatura"));
    ASSERT_NE(area, nullptr);
    QWindow* janela = pad->window()->windowHandle();
    // QTest sends the events to the window, so points in the drawing area's coordinates are mapped
    // to window coordinates.
    const auto naJanela = [area](QPoint p) { return area->mapTo(area->window(), p); };
    QTest::mousePress(janela, Qt::LeftButton, Qt::NoModifier, naJanela(pontos.first()));
    for (const QPoint& p : pontos.mid(1))
        QTest::mouseMove(janela, naJanela(p));
    QTest::mouseRelease(janela, Qt::LeftButton, Qt::NoModifier, naJanela(pontos.last()));
}

QList<QPoint> Reta(QPoint a, QPoint b, int passo)
{
    const QPoint d = b - a;
    // The number of segments is the longer side of the line divided by passo, and at least 1. From
    // (60, 200) to (300, 260) with passo 8, d is (240, 60), so n is 30, giving 31 points 8 apart
    // in x and 2 apart in y.
    const int n = qMax(1, qMax(qAbs(d.x()), qAbs(d.y())) / passo);
    QList<QPoint> pontos;
    for (int i = 0; i <= n; ++i)
        pontos << a + d * i / n;
    return pontos;
}

QByteArray AssinaturaPngValida()
{
    QImage imagem(360, 520, QImage::Format_ARGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xFF00008B), 4, Qt::SolidLine, Qt::RoundCap));
    QPainterPath rubrica(QPointF(40, 300));
    rubrica.cubicTo(90, 120, 140, 420, 190, 260);
    rubrica.cubicTo(230, 150, 280, 380, 320, 220);
    p.drawPath(rubrica);
    p.end();
    return EmPng(imagem);
}
