/*
 * Builds the home screen: a toolbar with the title and a menu button, the logo and slogan, two
 * labels for pending changes and the last synchronisation, and a side drawer whose entries open
 * the order, product/service, client and synchronisation screens or quit the application. The two
 * status labels are refreshed on every show and, through the callback from AoFecharEntrada,
 * whenever the order list or the synchronisation screen closes. BuildMenu connects the toolbar's
 * menu button, so BuildToolbar must run before it, as the constructor does.
 */
#include "views/FrmHome.h"

#include "ui/AppStyle.h"
#include "ui/FillParent.h"
#include "ui/TransparentButton.h"
#include "ui/TvkDrawer.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "views/FrmListarClientes.h"
#include "views/FrmListarOrdens.h"
#include "views/FrmListarProdutosServicos.h"
#include "views/FrmSincronizacao.h"
#include "views/HomeMenuEntry.h"
#include "views/OpenScreen.h"
#include "views/RotuloPendentes.h"
#include "views/RotuloUltimaSinc.h"
#include "views/ShellResources.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

// A QPointer, so it reads null once the home form has been destroyed.
QPointer<TFrmMain> FrmMain;

namespace {

// Used both for the toolbar's height and for placing its bottom line.
constexpr int kToolbarHeight = 50;
// Width given to the side drawer.
constexpr int kMenuWidth = 273;
constexpr int kMenuTopHeight = 60;

// Plain text keeps any markup in the text from being rendered; QColor::name() yields #RRGGBB, so
// any alpha in colour is dropped.
QLabel* NewLabel(const char* name, const QString& text, int size, QRgb colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(AppFont(size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QColor(colour).name()));
    return label;
}

} // namespace

TFrmMain::TFrmMain(QWidget* parent) : TTvkForm(parent)
{
    InitShellResources();
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Tarvik"));

    auto* lyt_Tela = new QWidget(this);
    lyt_Tela->setObjectName(QStringLiteral("lyt_Tela"));
    // The screen widget is sized to the form by FillParent rather than through a form layout.
    FillParent(lyt_Tela);
    auto* coluna = new QVBoxLayout(lyt_Tela);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    auto* lyt_loho = new QWidget(lyt_Tela);
    lyt_loho->setObjectName(QStringLiteral("lyt_loho"));
    lyt_loho->setFixedSize(300, 180);
    auto* img_logo = new TTvkImage(lyt_loho, QStringLiteral(":/icons/logo.svg"));
    img_logo->setObjectName(QStringLiteral("img_logo"));
    (new QHBoxLayout(lyt_loho))->addWidget(img_logo);
    lyt_loho->layout()->setContentsMargins(10, 10, 10, 10);

    auto* lytMensagem = new QWidget(lyt_Tela);
    lytMensagem->setObjectName(QStringLiteral("lytMensagem"));
    lytMensagem->setFixedSize(300, 72);
    auto* Label3 = NewLabel("Label3", QStringLiteral("\"O Melhor gerenciamento na palma de sua mão!\""), 20, 0xFF43A047,
                            lytMensagem);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setWordWrap(true);
    (new QHBoxLayout(lytMensagem))->addWidget(Label3);
    lytMensagem->layout()->setContentsMargins(10, 10, 10, 10);

    coluna->addWidget(BuildToolbar(lyt_Tela));
    // The logo sits 30 pixels below the toolbar; the two stretches share the leftover height,
    // placing the slogan and status labels between them.
    coluna->addSpacing(30);
    coluna->addWidget(lyt_loho, 0, Qt::AlignHCenter);
    coluna->addSpacing(10);
    coluna->addStretch(1);
    coluna->addWidget(lytMensagem, 0, Qt::AlignHCenter);
    FlblAlteracoesPendentes = new TRotuloPendentes(lyt_Tela);
    coluna->addWidget(FlblAlteracoesPendentes, 0, Qt::AlignHCenter);
    FlblUltimaSincronizacao = new TRotuloUltimaSinc(lyt_Tela);
    coluna->addWidget(FlblUltimaSincronizacao);
    coluna->addStretch(1);

    BuildMenu();
    // Runs after the drawer exists, since all it does is hide it.
    FormCreate();
}

QWidget* TFrmMain::BuildToolbar(QWidget* lyt_Tela)
{
    auto* lyt_toolbar = new QWidget(lyt_Tela);
    lyt_toolbar->setObjectName(QStringLiteral("lyt_toolbar"));
    lyt_toolbar->setFixedHeight(kToolbarHeight);

    auto* Rectangle1 = new TTvkRectangle(lyt_toolbar, kCorCabecalho);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    FillParent(Rectangle1);
    auto* Label1 = NewLabel("Label1", QStringLiteral("Tarvik"), 25, 0xFFFFFFFF, Rectangle1);
    Label1->setAlignment(Qt::AlignCenter);
    // The title covers the whole bar, so it must let clicks through to the menu button drawn over
    // it.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    FillParent(Label1);

    auto* img_menu_principal = new TTvkImage(Rectangle1, QStringLiteral(":/icons/menu.svg"));
    img_menu_principal->setObjectName(QStringLiteral("img_menu_principal"));
    img_menu_principal->setGeometry(7, 0, 40, 49);
    // The button is a child of the menu image with its own fixed geometry inside it.
    SpeedButton_MenuPrincipal = new TTransparentButton(img_menu_principal);
    SpeedButton_MenuPrincipal->setObjectName(QStringLiteral("SpeedButton_MenuPrincipal"));
    SpeedButton_MenuPrincipal->setGeometry(2, 0, 35, 48);

    auto* Line7 = new TTvkRectangle(lyt_toolbar, 0xFFE7E5E5);
    Line7->setObjectName(QStringLiteral("Line7"));
    // A 1-pixel line at y = 50 − 1 = 49 spanning the form width; raise keeps it above the blue
    // rectangle.
    Line7->setGeometry(0, kToolbarHeight - 1, TTvkForm::kFormSize.width(), 1);
    Line7->raise();
    return lyt_toolbar;
}

void TFrmMain::BuildMenu()
{
    FmtvMenuHome = new TTvkDrawer(this, kMenuWidth);
    FmtvMenuHome->setObjectName(QStringLiteral("mtvMenuHome"));
    QWidget* painel = FmtvMenuHome->Panel();

    auto* recMtvBackMenu = new TTvkRectangle(painel, 0xFFFFFFFF);
    recMtvBackMenu->setObjectName(QStringLiteral("recMtvBackMenu"));
    FillParent(recMtvBackMenu);

    auto* recTopMenu = new TTvkRectangle(recMtvBackMenu, kCorCabecalho);
    recTopMenu->setObjectName(QStringLiteral("recTopMenu"));
    // Stroke and fill share one colour, so the header shows no border.
    recTopMenu->setStroke(kCorCabecalho);
    recTopMenu->setFixedHeight(kMenuTopHeight);
    FLabel_NomeVendedor = NewLabel("Label_NomeVendedor", QStringLiteral("Olá"), 14, 0xFFFFFFFF, recTopMenu);
    (new QHBoxLayout(recTopMenu))->addWidget(FLabel_NomeVendedor);
    recTopMenu->layout()->setContentsMargins(10, 10, 10, 10);

    auto* vertMenu = new QScrollArea(recMtvBackMenu);
    vertMenu->setObjectName(QStringLiteral("vertMenu"));
    vertMenu->setFrameShape(QFrame::NoFrame);
    vertMenu->setWidgetResizable(true);
    vertMenu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* entradas = new QWidget;
    entradas->setObjectName(QStringLiteral("vertMenuConteudo"));
    auto* lista = new QVBoxLayout(entradas);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->setSpacing(0);
    vertMenu->setWidget(entradas);

    struct TEntrada {
        const char* linha;
        const char* icone;
        const char* titulo;
        const char* subtitulo;
        const char* botao;
        void (TFrmMain::*handler)();
    };
    // Each row gives the entry's object name, icon, title, subtitle, button name and the handler
    // the loop connects to that button.
    const TEntrada kEntradas[] = {
        {"lytOs", ":/icons/menu-ordens.svg", "Ordem de Serviço", "Monitore suas ordens de serviço",
         "sbtn_OrdensServico", &TFrmMain::sbtn_OrdensServicoClick},
        {"lyt_ProdutosServicos", ":/icons/menu-produtos.svg", "Produtos/Serviços", "Visualize seus produtos e serviços",
         "sbtn_ProdutosServicos", &TFrmMain::sbtn_ProdutosServicosClick},
        {"Layout_Cliente", ":/icons/menu-clientes.svg", "Clientes", "Visualize seus clientes", "SpeedButton_Clientes",
         &TFrmMain::SpeedButton_ClientesClick},
        {"lytSincronizar", ":/icons/menu-sincronizar.svg", "Sincronizar", "Sincronize suas ordens de serviços",
         "speSincronizar", &TFrmMain::speSincronizarClick},
    };
    for (const TEntrada& e : kEntradas) {
        auto* entrada =
            new THomeMenuEntry(QString::fromLatin1(e.linha), QString::fromLatin1(e.icone), QString::fromUtf8(e.titulo),
                               QString::fromUtf8(e.subtitulo), QString::fromLatin1(e.botao), entradas);
        connect(entrada->Button(), &QAbstractButton::clicked, this, e.handler);
        lista->addWidget(entrada);
    }
    // Keeps the entries at the top of the scroll area when they do not fill it.
    lista->addStretch(1);

    // Logoff sits outside the scroll area, fixed at the bottom of the drawer.
    auto* lytLogoff =
        new THomeMenuEntry(QStringLiteral("lytLogoff"), QStringLiteral(":/icons/menu-sair.svg"), QStringLiteral("Sair"),
                           QString(), QStringLiteral("speLogoff"), recMtvBackMenu);
    connect(lytLogoff->Button(), &QAbstractButton::clicked, this, &TFrmMain::speLogoffClick);

    auto* coluna = new QVBoxLayout(recMtvBackMenu);
    coluna->setContentsMargins(0, 0, 0, 5);
    coluna->setSpacing(0);
    coluna->addWidget(recTopMenu);
    coluna->addWidget(vertMenu, 1);
    coluna->addWidget(lytLogoff);

    // The toolbar button exists only after BuildToolbar, which the constructor calls first.
    connect(SpeedButton_MenuPrincipal, &QAbstractButton::clicked, FmtvMenuHome, &TTvkDrawer::ShowMaster);
}

void TFrmMain::FormCreate()
{
    FmtvMenuHome->hide();
}

void TFrmMain::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    // Runs on every show event, so the greeting and status labels are rebuilt each time the home
    // screen appears.
    FormShow();
}

void TFrmMain::FormShow()
{
    // The name comes from the login context this form carries.
    FLabel_NomeVendedor->setText(QStringLiteral("Olá ") + Funcionario_Nome());
    AtualizarSituacao();
}

void TFrmMain::TelaFechada()
{
    AtualizarSituacao();
}

void TFrmMain::AtualizarSituacao()
{
    // Pending changes are counted per company and employee; the last synchronisation is looked up
    // per employee only.
    FlblAlteracoesPendentes->Atualizar(Empresa_id(), Funcionario_uuid());
    FlblUltimaSincronizacao->Atualizar(Funcionario_uuid());
}

TCloseProc TFrmMain::AoFecharEntrada()
{
    // The result code is ignored, and the QPointer turns the call into nothing if the home form is
    // already gone.
    return [home = QPointer<TFrmMain>(this)](int) {
        if (home)
            home->TelaFechada();
    };
}

void TFrmMain::sbtn_OrdensServicoClick()
{
    // Only this screen and synchronisation pass the refresh callback; closing the product or
    // client lists does not update the status labels.
    AbrirTela(FrmListarOrdens, *this, TPapelTela::Principal, AoFecharEntrada());
}

void TFrmMain::sbtn_ProdutosServicosClick()
{
    AbrirTela(FrmListarProdutosServicos, *this);
}

void TFrmMain::SpeedButton_ClientesClick()
{
    AbrirTela(FrmListarClientes, *this);
}

void TFrmMain::speSincronizarClick()
{
    AbrirTela(frmSinc, *this, TPapelTela::Comum, AoFecharEntrada());
}

void TFrmMain::speLogoffClick()
{
    // No way back to the login screen: the next login happens at the next start.
    QCoreApplication::quit();
}
