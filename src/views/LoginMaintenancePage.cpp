/*
 * Builds the maintenance page: a header bar over a scroll area. The scroll area's content column
 * holds the CNPJ field box, a row with the availability button, a hidden encryption warning, a
 * stretch, and a row with the factory-reset button. Only widgets and layouts are set up here; no
 * signal is connected.
 */
#include "views/LoginMaintenancePage.h"

#include "ui/AppStyle.h"
#include "ui/FieldBox.h"
#include "ui/HeaderBar.h"
#include "ui/TvkButton.h"
#include "ui/TvkEdit.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kButtonRowHeight = 77;
constexpr QSize kButtonSize{320, 48};

// A row of the given height holding one button of 320 × 48 in its centre.
QWidget* ButtonRow(const char* name, TTvkButton* button, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    row->setFixedHeight(kButtonRowHeight);
    // Reparenting the button to the row makes the row own it. The font and fixed size are set
    // here, so both button rows match.
    button->setParent(row);
    button->setFont(AppFont(14));
    button->setFixedSize(kButtonSize);
    auto* centre = new QHBoxLayout(row);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(button, 0, Qt::AlignCenter);
    return row;
}

} // namespace

TLoginMaintenancePage::TLoginMaintenancePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabItem_Config"));

    Rectangle3 = new THeaderBar(QStringLiteral("Manutenção"), this);
    Rectangle3->setObjectName(QStringLiteral("Rectangle3"));
    // The title label and back arrow are taken from the header bar and only given object names
    // here.
    Label2 = Rectangle3->Title();
    Label2->setObjectName(QStringLiteral("Label2"));
    img_voltar = Rectangle3->BackArrow();
    img_voltar->setObjectName(QStringLiteral("img_voltar"));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // With a resizable content widget and no horizontal bar, the content always takes the
    // viewport's width and scrolls only vertically. Neither the content nor the viewport fills its
    // background, so what lies behind shows through.
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* conteudo = new QWidget;
    conteudo->setObjectName(QStringLiteral("ScrollBox1Conteudo"));
    conteudo->setAutoFillBackground(false);
    ScrollBox1->setWidget(conteudo);
    ScrollBox1->viewport()->setAutoFillBackground(false);

    Label3 = new QLabel(QStringLiteral("CHAVE DIGITAL:"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::PlainText);
    Label3->setFont(AppFont(12));
    Label3->setStyleSheet(QStringLiteral("color: #6A6A6A;"));
    // The caption and the edit are made without a parent; NewFieldBox receives them together with
    // the content widget.
    Edit_ConfigCnpj = new TTvkEdit(nullptr, QStringLiteral("00.000.000/0000-00"));
    Edit_ConfigCnpj->setObjectName(QStringLiteral("Edit_ConfigCnpj"));
    Edit_ConfigCnpj->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    Rectangle1 = NewFieldBox(Label3, Edit_ConfigCnpj, conteudo);
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));

    sbtn_verificaDispositivo = new TTvkButton(QStringLiteral("Verificar Disponibilidade"), TButtonStyle::BotaoVerde);
    sbtn_verificaDispositivo->setObjectName(QStringLiteral("sbtn_verificaDispositivo"));
    Layout3 = ButtonRow("Layout3", sbtn_verificaDispositivo, conteudo);
    sbtn_Reset = new TTvkButton(QStringLiteral("Restaurar configurações de fabrica"), TButtonStyle::BotaoVermelho);
    sbtn_Reset->setObjectName(QStringLiteral("sbtn_Reset"));
    Layout4 = ButtonRow("Layout4", sbtn_Reset, conteudo);

    lblSemCriptografia = new QLabel(QStringLiteral("⚠ Conexão com o servidor central sem criptografia "
                                                   "(exigir_tls = false em tarvik.conf)."),
                                    conteudo);
    lblSemCriptografia->setObjectName(QStringLiteral("lblSemCriptografia"));
    lblSemCriptografia->setTextFormat(Qt::PlainText);
    lblSemCriptografia->setWordWrap(true);
    lblSemCriptografia->setFont(AppFont(12));
    lblSemCriptografia->setStyleSheet(QStringLiteral("color: #B3261E;"));
    lblSemCriptografia->setContentsMargins(20, 10, 20, 0);
    // The warning starts hidden and takes no room in the column until shown. Its own 20 px side
    // margins line its text up with the field box above it.
    lblSemCriptografia->hide();

    // The field box gets its 20 px side insets and 10 px top gap from this row layout.
    auto* caixa = new QHBoxLayout;
    caixa->setContentsMargins(20, 10, 20, 0);
    caixa->addWidget(Rectangle1);
    auto* coluna = new QVBoxLayout(conteudo);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addLayout(caixa);
    coluna->addSpacing(10);
    coluna->addWidget(Layout3);
    coluna->addWidget(lblSemCriptografia);
    // The stretch between the two button rows pushes the reset button to the bottom of the content
    // whenever the viewport is taller than the content.
    coluna->addStretch(1);
    coluna->addWidget(Layout4);

    auto* pagina = new QVBoxLayout(this);
    pagina->setContentsMargins(0, 0, 0, 0);
    pagina->setSpacing(0);
    pagina->addWidget(Rectangle3);
    // Only the scroll area gets stretch, so the header keeps its own height and the scroll area
    // takes the rest.
    pagina->addWidget(ScrollBox1, 1);
}
