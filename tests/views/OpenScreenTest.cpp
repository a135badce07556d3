// Opening a screen of the login context from the home screen: created into its global reference, given
// the five login properties, main form while open when asked, reference emptied when it closes.
#include "../ui/GuiTestSupport.h"
#include "ShellTestSupport.h"

#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"
#include "views/FrmHome.h"
#include "views/OpenScreen.h"

#include <QTest>

namespace {

// Any screen with the five properties.
class TTelaDeContexto : public TTvkForm, public TContextoLogin {
public:
    // Counts every construction so each pass can tell that a new screen was made; the test sets it
    // to zero before its loop.
    TTelaDeContexto() { ++criadas; }
    static int criadas;
};
int TTelaDeContexto::criadas = 0;

// The global reference AbrirTela fills with the new screen; it is expected to be empty right after
// the modal result is set, before any deferred deletion runs.
QPointer<TTelaDeContexto> TelaDeContexto;

using OpenScreenTest = GuiTest;

} // namespace

TEST_F(OpenScreenTest, EachOpeningCreatesTheScreenWithTheContextAndEachCloseClearsItsReference)
{
    ASSERT_TRUE(OpenHome());

    TTelaDeContexto::criadas = 0;
    // Two main-form passes in a row show that a second opening makes a second screen and that the
    // main form comes back to the home screen in between. The last pass checks that an ordinary
    // screen never becomes the main form.
    for (const TPapelTela papel : {TPapelTela::Principal, TPapelTela::Principal, TPapelTela::Comum}) {
        const bool principal = papel == TPapelTela::Principal;
        SCOPED_TRACE(principal ? "as main form" : "as an ordinary screen");
        const int antes = TTelaDeContexto::criadas;
        QList<int> resultados;
        TTelaDeContexto* lidaNoFecho = nullptr;
        // The callback records each result and what the global reference holds when it runs, to
        // prove the opener can still read the closing screen.
        TTelaDeContexto* tela = AbrirTela(TelaDeContexto, *FrmMain, papel, [&](int r) {
            resultados.append(r);
            lidaNoFecho = TelaDeContexto;
        });
        EXPECT_EQ(TTelaDeContexto::criadas, antes + 1) << "a new screen each time";
        EXPECT_EQ(TelaDeContexto.data(), tela);
        EXPECT_TRUE(tela->isVisible());
        EXPECT_EQ(ActiveForm(), tela);
        // The expected values are those of the session that OpenHome logs in with; the form passed
        // to AbrirTela is that home screen.
        EXPECT_EQ(tela->Empresa_id(), 1);
        EXPECT_EQ(tela->Empresa_Nome(), QStringLiteral("Tarvik Demonstração"));
        EXPECT_EQ(tela->Funcionario_uuid(), QStringLiteral("{4A1631D5-1A87-4C85-A5A9-E2D37BC27155}"));
        EXPECT_EQ(tela->Funcionario_Nome(), QStringLiteral("Rafael Nogueira Campos"));
        EXPECT_EQ(tela->Funcionario_Cargo(), QStringLiteral("Técnico de Campo"));
        EXPECT_EQ(MainForm(), principal ? static_cast<TTvkForm*>(tela) : FrmMain.data());

        // Setting the modal result closes the screen. The lines after it then observe the
        // callback, the emptied reference and the restored main form at once.
        tela->setModalResult(mrOk);
        EXPECT_TRUE(TelaDeContexto.isNull());
        EXPECT_EQ(resultados, QList<int>{mrOk});
        EXPECT_EQ(lidaNoFecho, tela) << "the opener can still read the closing screen";
        EXPECT_EQ(MainForm(), FrmMain.data()) << "the home screen is the main form again";
        // Runs the pending deletions now, so each pass's screen is gone before the next pass opens
        // another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
