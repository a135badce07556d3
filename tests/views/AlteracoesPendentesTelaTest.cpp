// The pending changes on the home screen of a bound device, through a real synchronisation run
// opened from the home menu: counted before it, the run's counting steps move the overlay's bar,
// and nothing is left to send once it ends.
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

#include <QAbstractButton>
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
