// The home screen: the greeting, the drawer menu with its entries, the entries that open their lists with
// the login context, those whose screens are not part of the program yet, and the exit.
#include "ShellTestSupport.h"
#include "TelaComBancoFixture.h"

#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"
#include "ui/TvkDrawer.h"
#include "views/FrmHome.h"
#include "views/FrmListarClientes.h"
#include "views/FrmListarOrdens.h"
#include "views/FrmListarProdutosServicos.h"
#include "views/FrmSincronizacao.h"
#include "views/HomeMenuEntry.h"
#include "views/IncrementalList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Finds a button by object name anywhere under the home form. A missing name is recorded as a
// non-fatal failure tagged with that name, and the null pointer is still returned so the test goes
// on.
QAbstractButton* MenuButton(const char* name)
{
    auto* button = FrmMain->findChild<QAbstractButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
}

// Taps SpeedButton_MenuPrincipal and then waits until the drawer stops sliding. The visibility and
// geometry checks that follow therefore read the final position and not a frame in the middle of
// the slide.
void OpenMenu()
{
    Tocar(MenuButton("SpeedButton_MenuPrincipal"));
    EXPECT_TRUE(WaitUntil([] { return !FrmMain->mtvMenuHome()->Sliding(); }));
}

using HomeTest = GuiTest;

// The home screen over a local database, for the entries whose screens read it.
using HomeWithDataTest = TelaComBancoTest;

} // namespace

TEST_F(HomeTest, TheDrawerGreetsTheEmployeeAndListsTheEntries)
{
    // The scale is set before the home screen opens, ahead of every drawer slide this test waits
    // for.
    qputenv("TARVIK_ANIMATION_SCALE", "0.2");
    EXPECT_TRUE(OpenHome());
    // The 570 height here is the same height the drawer panel must span at 62 and the reference
    // for the bottom check at 91.
    EXPECT_EQ(FrmMain->size(), QSize(360, 570));
    EXPECT_EQ(FrmMain->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Tarvik"));
    EXPECT_EQ(FrmMain->findChild<QLabel*>(QStringLiteral("Label3"))->text(),
              QStringLiteral("\"O Melhor gerenciamento na palma de sua mão!\""));
    EXPECT_EQ(FrmMain->Label_NomeVendedor()->text(), QStringLiteral("Olá Rafael Nogueira Campos"));
    EXPECT_FALSE(FrmMain->mtvMenuHome()->isVisible()) << "hidden until asked for";
    SaveScreenshot(FrmMain, QStringLiteral("home"));

    OpenMenu();
    TTvkDrawer* menu = FrmMain->mtvMenuHome();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->IsShowed());
    // The panel covers x from 0 to 272 at full height, so the strip from 273 to 359 stays
    // uncovered. The tap at (320, 300) below lands in that strip.
    EXPECT_EQ(menu->Panel()->geometry(), QRect(0, 0, 273, 570));

    // One expected drawer row holds four things: the row widget's name, its title, its subtitle,
    // and the object name of its button. The subtitle is null for a row that has none, such as the
    // exit.
    struct Entry {
        const char* row;
        const char* title;
        const char* subtitle;
        const char* button;
    };
    const Entry entries[] = {
        {"lytOs", "Ordem de Serviço", "Monitore suas ordens de serviço", "sbtn_OrdensServico"},
        {"lyt_ProdutosServicos", "Produtos/Serviços", "Visualize seus produtos e serviços", "sbtn_ProdutosServicos"},
        {"Layout_Cliente", "Clientes", "Visualize seus clientes", "SpeedButton_Clientes"},
        {"lytSincronizar", "Sincronizar", "Sincronize suas ordens de serviços", "speSincronizar"},
        {"lytLogoff", "Sair", nullptr, "speLogoff"},
    };
    // Holds the bottom edge of the previous row in panel coordinates. Each row must start at or
    // below it, so rows may have gaps between them but may not overlap or appear out of order.
    int previousBottom = 0;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.row);
        auto* row = menu->findChild<THomeMenuEntry*>(QString::fromLatin1(e.row));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->height(), 60);
        EXPECT_EQ(row->Title()->text(), QString::fromUtf8(e.title));
        // A row without a subtitle widget yields a null QString, and QString::fromUtf8(nullptr) is
        // null as well. The exit entry therefore compares equal without a special case.
        EXPECT_EQ(row->Subtitle() ? row->Subtitle()->text() : QString(), QString::fromUtf8(e.subtitle));
        EXPECT_EQ(row->Button()->objectName(), QString::fromLatin1(e.button));
        EXPECT_EQ(row->Button()->geometry(), row->rect()) << "the button covers the whole row";
        // The row's origin is mapped into the panel's coordinates because rows may sit inside
        // nested layouts, where their own y would be relative to their parent.
        const int top = row->mapTo(menu->Panel(), QPoint(0, 0)).y();
        EXPECT_GE(top, previousBottom) << "from top to bottom";
        previousBottom = top + row->height();
    }
    // After the loop previousBottom is the exit row's bottom edge. The value 565 means the row
    // ends 5 pixels above the 570-pixel panel edge.
    EXPECT_EQ(previousBottom, 570 - 5) << "the exit sits at the bottom of the menu";
    SaveScreenshot(FrmMain, QStringLiteral("home-menu"));

    // A tap on the shaded part of the screen closes the drawer.
    TapWindow(FrmMain, QPoint(320, 300));
    // Closing slides the drawer out, so the check waits until the drawer is hidden before reading
    // IsShowed.
    ASSERT_TRUE(WaitUntil([menu] { return !menu->isVisible(); }));
    EXPECT_FALSE(menu->IsShowed());
}

// Checks the five login fields that a screen opened from the home menu must carry. It is a
// template so that any screen type exposing these getters can share it.
template <class TTela>
void ExpectLoginContext(const TTela* tela)
{
    EXPECT_EQ(tela->Empresa_id(), 1);
    EXPECT_EQ(tela->Empresa_Nome(), QStringLiteral("Tarvik Demonstração"));
    EXPECT_EQ(tela->Funcionario_uuid(), QStringLiteral("{4A1631D5-1A87-4C85-A5A9-E2D37BC27155}"));
    EXPECT_EQ(tela->Funcionario_Nome(), QStringLiteral("Rafael Nogueira Campos"));
    EXPECT_EQ(tela->Funcionario_Cargo(), QStringLiteral("Técnico de Campo"));
}

TEST_F(HomeWithDataTest, TheOrderListIsTheMainFormWhileOpenAndANewOneComesEachTime)
{
    EXPECT_TRUE(OpenHome());
    OpenMenu();
    // The QPointer becomes null once the instance it tracks is destroyed. On the second pass, a
    // null value proves the earlier list was freed rather than reused.
    QPointer<TFrmListarOrdens> previous;
    for (int opening = 0; opening < 2; ++opening) {
        Tocar(MenuButton("sbtn_OrdensServico"));
        TFrmListarOrdens* list = FrmListarOrdens;
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(previous.isNull()) << "the previous list was freed; this one is new";
        // While open, the order list replaces the home screen as main form. The client and
        // catalogue lists at 165 leave home as main form instead.
        EXPECT_EQ(MainForm(), list);
        ExpectLoginContext(list);
        EXPECT_TRUE(EsperarCarga(list->Lista()));
        previous = list;
        // The close takes effect before the next line runs: the global reference is already empty
        // and home is main form again.
        list->setModalResult(mrCancel);
        EXPECT_EQ(FrmListarOrdens, nullptr);
        EXPECT_EQ(MainForm(), FrmMain.data()) << "the home screen is the main form again";
        // Flushes pending deleteLater calls so the closed list is really destroyed before the next
        // tap. Without this, the isNull check at 119 could see a list that is closed but not yet
        // freed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(HomeWithDataTest, TheSynchronisationEntryOpensItsScreenWithTheLoginContext)
{
    EXPECT_TRUE(OpenHome());
    OpenMenu();
    Tocar(MenuButton("speSincronizar"));
    ASSERT_NE(frmSinc, nullptr);
    ExpectLoginContext(frmSinc.data());
    // Unlike the order list, the synchronisation screen leaves home as the main form.
    EXPECT_EQ(MainForm(), FrmMain.data());
    frmSinc->setModalResult(mrCancel);
    EXPECT_EQ(frmSinc, nullptr);
}

TEST_F(HomeWithDataTest, TheClientAndCatalogueEntriesOpenANewListWithTheLoginContextEachTime)
{
    struct Entry {
        const char* button;
        // Reads the screen's global reference at call time. It is called after each tap because
        // every tap creates a new instance.
        std::function<TFrmListarCadastro*()> screen;
    };
    const Entry entries[] = {
        {"SpeedButton_Clientes", [] { return FrmListarClientes.data(); }},
        {"sbtn_ProdutosServicos", [] { return FrmListarProdutosServicos.data(); }},
    };
    EXPECT_TRUE(OpenHome());
    OpenMenu();
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.button);
        QPointer<TFrmListarCadastro> previous;
        for (int opening = 0; opening < 2; ++opening) {
            Tocar(MenuButton(e.button));
            TFrmListarCadastro* list = e.screen();
            ASSERT_NE(list, nullptr);
            EXPECT_TRUE(previous.isNull()) << "the previous list was freed; this one is new";
            // The test waits until the list is exposed before asking for the active form, because
            // a window that is not yet shown cannot be active.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(list));
            EXPECT_EQ(ActiveForm(), list);
            EXPECT_EQ(MainForm(), FrmMain.data());
            EXPECT_EQ(list->Empresa_id(), 1);
            EXPECT_EQ(list->Empresa_Nome(), QStringLiteral("Tarvik Demonstração"));
            EXPECT_EQ(list->Funcionario_uuid(), QStringLiteral("{4A1631D5-1A87-4C85-A5A9-E2D37BC27155}"));
            EXPECT_EQ(list->Funcionario_Nome(), QStringLiteral("Rafael Nogueira Campos"));
            EXPECT_EQ(list->Funcionario_Cargo(), QStringLiteral("Técnico de Campo"));
            EXPECT_TRUE(EsperarCarga(list->Lista()));

            previous = list;
            list->setModalResult(mrCancel);
            EXPECT_EQ(e.screen(), nullptr) << "the reference is emptied when the list closes";
            EXPECT_EQ(MainForm(), FrmMain.data());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(HomeTest, SairEndsTheApplicationAtOnce)
{
    EXPECT_TRUE(OpenHome());
    OpenMenu();
    // The tap is run inside RunsUntilQuit because tapping the exit ends the application's event
    // loop.
    EXPECT_TRUE(RunsUntilQuit([] { Tocar(MenuButton("speLogoff")); }));
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr) << "no confirmation";
}

// Escape never ends the program here; the window's own close button does what "Sair" does.
TEST_F(HomeTest, EscapeKeepsTheHomeScreenAndTheWindowsCloseButtonEndsTheProgram)
{
    ASSERT_TRUE(OpenHome());
    Teclar(FrmMain, Qt::Key_Escape);
    // Lets any close triggered by Escape run before the checks below look at the form.
    QCoreApplication::processEvents();
    // This is a fatal assertion because the lines after it dereference FrmMain.
    ASSERT_FALSE(FrmMain.isNull());
    EXPECT_TRUE(FrmMain->isVisible());
    EXPECT_FALSE(FrmMain->isClosed());
    EXPECT_TRUE(RunsUntilQuit([] { FrmMain->window()->close(); }));
}
