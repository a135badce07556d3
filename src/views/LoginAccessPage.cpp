/*
 * Builds the login page's controls and stacks them in one column with no spacing: a header bar
 * with the company label and the settings icon, the logo, the slogan, the e-mail and password
 * boxes, a block holding the remember-me row and the access button, a spacer and the version
 * footer. Each control's object name is its member name. Margins come from the one-control row
 * layouts that Dock wraps around controls, not from the column. No signal is connected here; the
 * page only creates and places widgets.
 */
#include "views/LoginAccessPage.h"

#include "ui/AppStyle.h"
#include "ui/FieldBox.h"
#include "ui/TvkButton.h"
#include "ui/TvkCheckBox.h"
#include "ui/TvkEdit.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kLogoSize = 140;

// Makes a plain-text label in the app font at the given size. QColor::name drops the alpha byte,
// so 0xFF6A6A6A becomes "color: #6a6a6a" in the style sheet, and the transparent background lets
// the parent's colour show through.
QLabel* NewLabel(const char* name, const QString& text, int size, QRgb colour)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(AppFont(size));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QColor(colour).name()));
    return label;
}

// Puts a control in the column with margins around it, as a control docked at the top.
void Dock(QVBoxLayout* column, QWidget* widget, int left, int top, int right, int bottom = 0)
{
    // The margins sit on a one-control row layout, so the column itself can keep zero spacing. For
    // example, Dock(coluna, Rectangle_Senha, 20, 10, 20) gives 20 px on each side and 10 px above.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(left, top, right, bottom);
    row->addWidget(widget);
    column->addLayout(row);
}

} // namespace

TLoginAccessPage::TLoginAccessPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabItem_Login"));

    Rectangle_AppConfig = new TTvkRectangle(this, 0xFFFFFFFF);
    Rectangle_AppConfig->setObjectName(QStringLiteral("Rectangle_AppConfig"));
    Rectangle_AppConfig->setFixedHeight(35);
    lblEmpresa = NewLabel("lblEmpresa", QStringLiteral("TARVIK"), 14, kCorCabecalho);
    // Created without a parent; adding it to the bar's layout makes it a child of the bar.
    Image2 = new TTvkImage(nullptr, QStringLiteral(":/icons/config.svg"));
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(50, 35);
    Image2->setCursor(Qt::PointingHandCursor);
    // The name column gets stretch 1, so the label takes all the width that the fixed 50 px icon
    // leaves.
    auto* barra = new QHBoxLayout(Rectangle_AppConfig);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(0);
    auto* nome = new QVBoxLayout;
    nome->setContentsMargins(10, 2, 0, 2);
    nome->addWidget(lblEmpresa);
    barra->addLayout(nome, 1);
    barra->addWidget(Image2);

    lyt_Logo = new QWidget(this);
    lyt_Logo->setObjectName(QStringLiteral("lyt_Logo"));
    // The area may grow from 140 to 150 px high, but the logo stays 140 × 140 and centred inside
    // it.
    lyt_Logo->setMinimumHeight(kLogoSize);
    lyt_Logo->setMaximumHeight(150);
    Image_Logo = new TTvkImage(lyt_Logo, QStringLiteral(":/icons/logo.svg"));
    Image_Logo->setObjectName(QStringLiteral("Image_Logo"));
    Image_Logo->setFixedSize(kLogoSize, kLogoSize);
    (new QHBoxLayout(lyt_Logo))->addWidget(Image_Logo, 0, Qt::AlignCenter);
    lyt_Logo->layout()->setContentsMargins(0, 0, 0, 0);

    lyt_slogan = new QWidget(this);
    lyt_slogan->setObjectName(QStringLiteral("lyt_slogan"));
    lyt_slogan->setFixedHeight(70);
    Label1 = NewLabel("Label1", QStringLiteral("\"Sua gestão de ordens de serviço na palma da mão\""), 14, 0xFF1A80D6);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    (new QHBoxLayout(lyt_slogan))->addWidget(Label1);
    lyt_slogan->layout()->setContentsMargins(20, 0, 20, 0);

    Label4 = NewLabel("Label4", QStringLiteral("Email:"), 14, 0xFF6A6A6A);
    edt_email_login = new TTvkEdit(nullptr, QStringLiteral("tecnico@suaempresa.com.br"));
    edt_email_login->setObjectName(QStringLiteral("edt_email_login"));
    edt_email_login->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    Rectangle_Dispositivo = NewFieldBox(Label4, edt_email_login, this);
    Rectangle_Dispositivo->setObjectName(QStringLiteral("Rectangle_Dispositivo"));

    Label7 = NewLabel("Label7", QStringLiteral("Senha:"), 14, 0xFF6A6A6A);
    edt_senha_login = new TTvkEdit(nullptr, QStringLiteral("Senha de acesso"));
    edt_senha_login->setObjectName(QStringLiteral("edt_senha_login"));
    edt_senha_login->setEchoMode(QLineEdit::Password);
    Rectangle_Senha = NewFieldBox(Label7, edt_senha_login, this);
    Rectangle_Senha->setObjectName(QStringLiteral("Rectangle_Senha"));

    Layout2 = new QWidget(this);
    Layout2->setObjectName(QStringLiteral("Layout2"));
    Layout2->setMinimumHeight(118);
    Layout2->setMaximumHeight(150);
    Layout6 = new QWidget(Layout2);
    Layout6->setObjectName(QStringLiteral("Layout6"));
    Layout6->setFixedHeight(35);
    Label_LembraSenha = NewLabel("Label_LembraSenha", QStringLiteral("Lembrar minha senha:"), 14, 0xFF6A6A6A);
    Label_LembraSenha->setFixedWidth(193);
    Image_NCheck = new TTvkCheckBox;
    Image_NCheck->setObjectName(QStringLiteral("Image_NCheck"));
    Image_NCheck->setFixedSize(35, 35);
    Image_Check = Image_NCheck->Tick();
    Image_Check->setObjectName(QStringLiteral("Image_Check"));
    auto* lembrar = new QHBoxLayout(Layout6);
    lembrar->setContentsMargins(0, 0, 0, 0);
    lembrar->addWidget(Label_LembraSenha);
    lembrar->addStretch(1);
    lembrar->addWidget(Image_NCheck);
    SpeedButtonLogin = new TTvkButton(QStringLiteral("ACESSAR"), TButtonStyle::BotaoVerde);
    SpeedButtonLogin->setObjectName(QStringLiteral("SpeedButtonLogin"));
    SpeedButtonLogin->setFont(AppFont(20));
    SpeedButtonLogin->setFixedHeight(48);
    // The access button starts disabled; nothing on this page turns it on.
    SpeedButtonLogin->setEnabled(false);
    auto* acesso = new QVBoxLayout(Layout2);
    acesso->setContentsMargins(0, 0, 0, 0);
    acesso->setSpacing(0);
    // Inside the block, the remember-me row sits 15 px below the top and the button 20 px below
    // that row, both inset 20 px. The stretch after them takes any extra height up to the block's
    // 150 px maximum.
    Dock(acesso, Layout6, 20, 15, 20);
    Dock(acesso, SpeedButtonLogin, 20, 20, 20);
    acesso->addStretch(1);

    lyt_Versao = new QWidget(this);
    lyt_Versao->setObjectName(QStringLiteral("lyt_Versao"));
    lyt_Versao->setFixedHeight(50);
    // QStringLiteral needs a string literal, so the version macro must expand to a quoted string
    // for this line to compile.
    Label5 = NewLabel("Label5", QStringLiteral("Versão %1 · suporte@tarvik.com.br").arg(QStringLiteral(TARVIK_VERSION)),
                      10, 0xFFBDCAD2);
    Label5->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(lyt_Versao))->addWidget(Label5);

    lbl_titulo_login = NewLabel("lbl_titulo_login", QStringLiteral("Acessar sua conta"), 22, kCorCabecalho);
    // The title label is a hidden child of the page, kept out of the column, so it takes no room
    // in the layout.
    lbl_titulo_login->setParent(this);
    lbl_titulo_login->hide();

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    Dock(coluna, Rectangle_AppConfig, 0, 5, 0);
    coluna->addWidget(lyt_Logo);
    coluna->addWidget(lyt_slogan);
    Dock(coluna, Rectangle_Dispositivo, 20, 0, 20);
    Dock(coluna, Rectangle_Senha, 20, 10, 20);
    Dock(coluna, Layout2, 0, 10, 0);
    // An expanding spacer takes the height left over, which keeps the version footer at the bottom
    // of the page.
    coluna->addStretch(0);
    coluna->addWidget(lyt_Versao);
}
