// The home screen: the greeting, the drawer menu with its entries, entries whose screens are not part of
// the program yet, and the exit.
#include "../ui/GuiTestSupport.h"
#include "ShellTestSupport.h"

#include "ui/Dialogs.h"
#include "ui/FormRegistry.h"
#include "ui/TvkDrawer.h"
#include "views/FrmHome.h"
#include "views/HomeMenuEntry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

class HomeTest : public GuiTest {
protected:
    TFrmMain* OpenHome()
    {
        FrmMain = new TFrmMain;
        FrmMain->setEmpresa_id(1);
        FrmMain->setEmpresa_Nome(QStringLiteral("Tarvik Demonstração"));
        FrmMain->setFuncionario_uuid(QStringLiteral("{4A1631D5-1A87-4C85-A5A9-E2D37BC27155}"));
        FrmMain->setFuncionario_Nome(QStringLiteral("Rafael Nogueira Campos"));
        FrmMain->setFuncionario_Cargo(QStringLiteral("Técnico de Campo"));
        SetMainForm(FrmMain);
        FrmMain->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(FrmMain));
        return FrmMain;
    }

    static QAbstractButton* Button(const char* name)
    {
        auto* button = FrmMain->findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }

    static void OpenMenu()
    {
        QTest::mouseClick(Button("SpeedButton_MenuPrincipal"), Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([] { return !FrmMain->mtvMenuHome()->Sliding(); }));
    }
};

} // namespace

TEST_F(HomeTest, TheDrawerGreetsTheEmployeeAndListsTheEntries)
{
    qputenv("TARVIK_ANIMATION_SCALE", "0.2");
    OpenHome();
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
    EXPECT_EQ(menu->Panel()->geometry(), QRect(0, 0, 273, 570));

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
    int previousBottom = 0;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.row);
        auto* row = menu->findChild<THomeMenuEntry*>(QString::fromLatin1(e.row));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->height(), 60);
        EXPECT_EQ(row->Title()->text(), QString::fromUtf8(e.title));
        EXPECT_EQ(row->Subtitle() ? row->Subtitle()->text() : QString(), QString::fromUtf8(e.subtitle));
        EXPECT_EQ(row->Button()->objectName(), QString::fromLatin1(e.button));
        EXPECT_EQ(row->Button()->geometry(), row->rect()) << "the button covers the whole row";
        const int top = row->mapTo(menu->Panel(), QPoint(0, 0)).y();
        EXPECT_GE(top, previousBottom) << "from top to bottom";
        previousBottom = top + row->height();
    }
    EXPECT_EQ(previousBottom, 570 - 5) << "the exit sits at the bottom of the menu";
    SaveScreenshot(FrmMain, QStringLiteral("home-menu"));

    // A tap on the shaded part of the screen closes the drawer.
    TapWindow(FrmMain, QPoint(320, 300));
    ASSERT_TRUE(WaitUntil([menu] { return !menu->isVisible(); }));
    EXPECT_FALSE(menu->IsShowed());
}

TEST_F(HomeTest, EntriesWhoseScreensAreNotThereYetDoNothing)
{
    OpenHome();
    OpenMenu();
    const QWidgetList before = QApplication::topLevelWidgets();
    for (const char* button :
         {"sbtn_OrdensServico", "sbtn_ProdutosServicos", "SpeedButton_Clientes", "speSincronizar"}) {
        SCOPED_TRACE(button);
        QTest::mouseClick(Button(button), Qt::LeftButton);
        EXPECT_EQ(QApplication::topLevelWidgets(), before) << "no screen opened";
        EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr) << "nothing said";
        EXPECT_EQ(MainForm(), FrmMain.data());
    }
}

TEST_F(HomeTest, SairEndsTheApplicationAtOnce)
{
    OpenHome();
    OpenMenu();
    EXPECT_TRUE(RunsUntilQuit([] { QTest::mouseClick(Button("speLogoff"), Qt::LeftButton); }));
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr) << "no confirmation";
}
