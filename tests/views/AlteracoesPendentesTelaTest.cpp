// The pending changes and the last run on the home screen of a bound device, through real
// synchronisation runs opened from the home menu: counted before a run, the run's counting steps move
// the overlay's bar, and nothing is left to send once it ends; a run the server never answered says
// so, lists what still waits, and the home tells how each run ended.
#include "SincronizacaoTestFixture.h"

#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"
#include "ui/Loading.h"
#include "ui/TvkDrawer.h"
#include "ui/TvkRectangle.h"
#include "views/FrmHome.h"
#include "views/FrmSincronizacao.h"
#include "views/RotuloPendentes.h"
#include "views/RotuloUltimaSinc.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr int kEmpresaAtivada = 7; // the company the fixture binds the device to

using AlteracoesPendentesTelaTest = SincronizacaoTelaTest;

TFrmMain* AbrirHome(const QString& Tecnico)
{
    FrmMain = new TFrmMain;
    FrmMain->setEmpresa_id(kEmpresaAtivada);
    FrmMain->setEmpresa_Nome(QStringLiteral("Polar Refrigeração"));
    FrmMain->setFuncionario_uuid(Tecnico);
    FrmMain->setFuncionario_Nome(QStringLiteral("Funcionário"));
    FrmMain->setFuncionario_Cargo(QStringLiteral("Técnico de Campo"));
    SetMainForm(FrmMain);
    FrmMain->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FrmMain));
    return FrmMain;
}

// The count shown once the one asked for has come.
QString Mostrado(TRotuloPendentes* rotulo)
{
    EXPECT_TRUE(WaitUntil([rotulo] { return !rotulo->Contando(); }));
    return rotulo->isVisible() ? rotulo->text() : QString();
}

void AbrirSincronizacao(TFrmMain* home)
{
    Tocar(home->findChild<QAbstractButton*>(QStringLiteral("SpeedButton_MenuPrincipal")));
    ASSERT_TRUE(WaitUntil([home] { return !home->mtvMenuHome()->Sliding(); }));
    Tocar(home->findChild<QAbstractButton*>(QStringLiteral("speSincronizar")));
    ASSERT_NE(frmSinc, nullptr);
}

// A tap on the shade beside the drawer closes it, as the entry's screen leaves it open.
void FecharMenu(TFrmMain* home)
{
    TapWindow(home, QPoint(home->width() - 30, home->height() / 2));
    ASSERT_TRUE(WaitUntil([home] { return !home->mtvMenuHome()->IsShowed() && !home->mtvMenuHome()->Sliding(); }));
}

QStringList Textos(const QList<QLabel*>& labels)
{
    QStringList textos;
    for (const QLabel* l : labels)
        textos << l->text();
    return textos;
}

} // namespace

TEST_F(AlteracoesPendentesTelaTest, TheHomeCountsTheChangesAndAfterTheRunNothingIsLeft)
{
    CriarOrdemCompleta(); // the order, two items and a photo
    TFrmMain* home = AbrirHome(kTecnico);
    TRotuloPendentes* rotulo = home->lblAlteracoesPendentes();
    EXPECT_EQ(Mostrado(rotulo), QStringLiteral("4 alterações não enviadas"));
    EXPECT_GT(rotulo->geometry().top(), home->findChild<QWidget*>(QStringLiteral("lytMensagem"))->geometry().bottom())
        << "under the motto";
    EXPECT_LE(rotulo->geometry().bottom(), home->height());
    SaveScreenshot(home, QStringLiteral("home-alteracoes-pendentes"));

    Tocar(home->findChild<QAbstractButton*>(QStringLiteral("SpeedButton_MenuPrincipal")));
    ASSERT_TRUE(WaitUntil([home] { return !home->mtvMenuHome()->Sliding(); }));
    Tocar(home->findChild<QAbstractButton*>(QStringLiteral("speSincronizar")));
    ASSERT_NE(frmSinc, nullptr);

    // Every counting step of the run fills the overlay's bar to its own fraction.
    static const QRegularExpression contagem(QStringLiteral("(\\d+) de (\\d+)"));
    int passosContados = 0;
    const ExecucaoVista vista = Sincronizar(frmSinc, [&](const QString& texto) {
        auto* barra = TLoading::Status()->parentWidget()->findChild<QProgressBar*>(QStringLiteral("LoadingProgresso"));
        ASSERT_NE(barra, nullptr);
        const QRegularExpressionMatch m = contagem.match(texto);
        EXPECT_EQ(barra->isVisible(), m.hasMatch()) << texto.toStdString();
        if (!m.hasMatch())
            return;
        ++passosContados;
        EXPECT_EQ(barra->value(), m.captured(1).toInt()) << texto.toStdString();
        EXPECT_EQ(barra->maximum(), m.captured(2).toInt()) << texto.toStdString();
    });
    EXPECT_TRUE(vista.textos.contains(QStringLiteral("Enviando OS 1 de 1"))) << vista.textos.join(u'|').toStdString();
    EXPECT_GT(passosContados, 0);
    // OK on the run's success message closes the screen, and home shows again.
    ASSERT_NE(TTvkMessageDialog::Visible(), nullptr);
    Tocar(TTvkMessageDialog::Visible()->Button(mrOk));
    ASSERT_TRUE(WaitUntil([] { return frmSinc.isNull(); }));

    EXPECT_EQ(Mostrado(rotulo), QString()) << "everything counted was sent";
    EXPECT_FALSE(rotulo->isVisible());
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_itens")).toInt(), 2);
    EXPECT_EQ(NoServidor(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos")).toInt(), 1);
}

TEST_F(AlteracoesPendentesTelaTest, ARunTheServerNeverAnsweredSaysSoAndTheHomeTellsHowEachRunEnded)
{
    CriarOrdemCompleta(); // the order, two items and a photo
    TFrmMain* home = AbrirHome(kTecnico);
    auto* ultima = home->findChild<QLabel*>(QStringLiteral("lblUltimaSincronizacao"));
    ASSERT_NE(ultima, nullptr);
    EXPECT_EQ(ultima->text(), QStringLiteral("Última sincronização: nunca"));

    // Nothing listens where the device looks for the server.
    const quint16 portaDoServidor = quint16(servidor->settings().port);
    UsarPorta(1);
    AbrirSincronizacao(home);
    const ExecucaoVista falha = Sincronizar(frmSinc);
    ASSERT_FALSE(falha.dialogos.isEmpty());
    EXPECT_EQ(falha.dialogos.last(),
              (DialogoVisto{QStringLiteral("Falha na conexão com o servidor, solite suporte.."), mtError}));
    FecharDialogos(frmSinc);
    auto* resumo = frmSinc->findChild<QWidget*>(QStringLiteral("lyt_Resumo"));
    ASSERT_TRUE(resumo->isVisible());
    auto* naoTerminou = resumo->findChild<QLabel*>(QStringLiteral("lbl_SincNaoTerminou"));
    ASSERT_NE(naoTerminou, nullptr);
    EXPECT_TRUE(naoTerminou->isVisible());
    const QString prefixo = QStringLiteral("A sincronização não terminou: ");
    EXPECT_TRUE(naoTerminou->text().startsWith(prefixo)) << naoTerminou->text().toStdString();
    EXPECT_GT(naoTerminou->text().size(), prefixo.size() + 5) << "with the reason";
    EXPECT_EQ(Textos(resumo->findChildren<QLabel*>(QStringLiteral("lbl_Pendencia"))),
              QStringList({QStringLiteral("1 ordem de serviço não enviada"), QStringLiteral("2 itens não enviados"),
                           QStringLiteral("1 anexo não enviado")}));
    SaveScreenshot(frmSinc, QStringLiteral("sincronizacao-resumo-falha"));

    // Back on the home screen, the failed run is the last one.
    Tocar(frmSinc->findChild<QWidget*>(QStringLiteral("img_voltar")));
    ASSERT_TRUE(WaitUntil([] { return frmSinc.isNull(); }));
    FecharMenu(home);
    const auto quando = [this] {
        return NoDispositivo(QStringLiteral("SELECT quando FROM ultima_sincronizacao WHERE funcionario_uuid = :f"),
                             {{QStringLiteral("f"), kTecnico}})
            .toDateTime();
    };
    const auto hora = [&] { return quando().toLocalTime().toString(QStringLiteral("HH:mm")); };
    EXPECT_EQ(ultima->text(), QStringLiteral("Última sincronização: hoje às %1 — não terminou").arg(hora()));

    // The server answers again: the run sends everything and the home counts its orders.
    UsarPorta(portaDoServidor);
    AbrirSincronizacao(home);
    const ExecucaoVista sucesso = Sincronizar(frmSinc);
    EXPECT_EQ(sucesso.dialogos,
              (QList<DialogoVisto>{{QStringLiteral("Sincronização concluida com sucesso.."), mtInformation}}));
    EXPECT_EQ(frmSinc->findChild<QLabel*>(QStringLiteral("lbl_SincNaoTerminou")), nullptr);
    Tocar(TTvkMessageDialog::Visible()->Button(mrOk));
    ASSERT_TRUE(WaitUntil([] { return frmSinc.isNull(); }));
    FecharMenu(home);
    EXPECT_EQ(ultima->text(),
              QStringLiteral("Última sincronização: hoje às %1 — 1 ordem enviada, 0 recebidas").arg(hora()));
    EXPECT_EQ(Mostrado(home->lblAlteracoesPendentes()), QString());
    EXPECT_TRUE(ultima->isVisible());
    EXPECT_LE(ultima->geometry().bottom(), home->height());
    SaveScreenshot(home, QStringLiteral("home-ultima-sincronizacao"));
}
