/*
 * Builds the attachment card and fills it. A background card holds a wide view button, containing
 * the kind icon and the texts, beside a fixed 50-pixel column with the trash button. SetItemInfo
 * stores the identifiers, tags both buttons and writes the creation time. It then shows one of
 * three hidden icons with a matching file label, and reduces the description to a single line. The
 * description label is watched for resizes, so its elided text is recomputed whenever its width
 * changes.
 */
#include "views/FrameAnexo.h"

#include "db/DateTimeUtil.h"
#include "ui/AppStyle.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "views/AnexoRecursos.h"
#include "views/BotaoCartao.h"
#include "views/BotaoImagem.h"
#include "views/CardTags.h"
#include "views/FundoCartao.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Plain-text format shows descriptions literally even if they look like markup. Colour comes from
// the stylesheet, over a transparent background.
QLabel* Texto(QWidget* parent, const char* nome, int tamanho, const char* cor, QFont::Weight peso = QFont::Normal)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QLatin1String(nome));
    label->setFont(AppFont(tamanho, peso));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(cor)));
    return label;
}

// Icons start hidden; SetItemInfo shows at most one of them, chosen by kind.
TTvkImage* IconeTipo(QWidget* parent, const char* nome, const char* recurso)
{
    auto* img = new TTvkImage(parent, QLatin1String(recurso));
    img->setObjectName(QLatin1String(nome));
    img->setFixedSize(36, 36);
    img->hide();
    return img;
}

} // namespace

TFrameAnexo::TFrameAnexo(QWidget* parent) : QWidget(parent)
{
    InitAnexoResources();
    setFixedHeight(92);
    resize(320, 92);

    TTvkRectangle* Rectangle1 = NovoFundoCartao(this, QStringLiteral("Rectangle1"));

    auto* Layout1 = new QHBoxLayout(Rectangle1);
    Layout1->setObjectName(QStringLiteral("Layout1"));
    Layout1->setContentsMargins(0, 0, 10, 10);
    Layout1->setSpacing(0);

    sbnt_ViewFile = new TBotaoCartao(this);
    sbnt_ViewFile->setObjectName(QStringLiteral("sbnt_ViewFile"));
    // The layout is set on the view button itself, so the icon column and texts sit inside its
    // clickable area.
    auto* ferramentas = new QHBoxLayout(sbnt_ViewFile);
    ferramentas->setContentsMargins(0, 0, 0, 0);
    ferramentas->setSpacing(0);
    auto* Layout2 = new QWidget(sbnt_ViewFile);
    Layout2->setObjectName(QStringLiteral("Layout2"));
    Layout2->setFixedWidth(50);
    auto* icones = new QVBoxLayout(Layout2);
    icones->setContentsMargins(7, 0, 0, 0);
    imgAnexoPDF = IconeTipo(Layout2, "imgAnexoPDF", ":/icons/anexo-pdf.svg");
    imgAnexoFoto = IconeTipo(Layout2, "imgAnexoFoto", ":/icons/anexo-foto.svg");
    imgAnexoAudio = IconeTipo(Layout2, "imgAnexoAudio", ":/icons/anexo-audio.svg");
    for (TTvkImage* img : {imgAnexoPDF, imgAnexoFoto, imgAnexoAudio})
        icones->addWidget(img, 0, Qt::AlignCenter);

    auto* Layout4 = new QWidget(sbnt_ViewFile);
    Layout4->setObjectName(QStringLiteral("Layout4"));
    auto* textos = new QVBoxLayout(Layout4);
    textos->setContentsMargins(4, 8, 5, 5);
    textos->setSpacing(2);
    lbl_FileName = Texto(Layout4, "lbl_FileName", 14, "#2877B9", QFont::Medium);
    lbl_Descricao = Texto(Layout4, "lbl_Descricao", 13, "#788EA1");
    lbl_Descricao->setWordWrap(false);
    // Watched by eventFilter below, so the elided text follows the label's width.
    lbl_Descricao->installEventFilter(this);
    auto* Label3 = Texto(Layout4, "Label3", 10, "#4E88BA");
    Label3->setText(QStringLiteral("Criado em:  "));
    lbl_created_on = Texto(Layout4, "lbl_created_on", 10, "#567895");
    auto* criado = new QHBoxLayout;
    criado->setSpacing(0);
    criado->addWidget(Label3);
    criado->addWidget(lbl_created_on);
    criado->addStretch();
    textos->addWidget(lbl_FileName);
    textos->addWidget(lbl_Descricao);
    textos->addStretch();
    textos->addLayout(criado);
    ferramentas->addWidget(Layout2);
    ferramentas->addWidget(Layout4, 1);

    // Created without a parent; adding it to Layout1 at the end reparents it to Rectangle1.
    auto* lyt_Delete = new QWidget;
    lyt_Delete->setObjectName(QStringLiteral("lyt_Delete"));
    lyt_Delete->setFixedWidth(50);
    // Only the button's image is placed in the layout, sized 30×30; the returned button is kept as
    // sbtn_Delete.
    auto* botaoExcluir = TBotaoImagem::Criar(QStringLiteral(":/icons/anexo-lixeira.svg"), QStringLiteral("img_delete"),
                                             QStringLiteral("sbtn_Delete"), lyt_Delete);
    botaoExcluir->Imagem()->setFixedSize(30, 30);
    auto* lixeira = new QVBoxLayout(lyt_Delete);
    lixeira->setContentsMargins(0, 0, 0, 0);
    lixeira->addWidget(botaoExcluir->Imagem(), 0, Qt::AlignCenter);
    sbtn_Delete = botaoExcluir;

    // The view button stretches (factor 1) while the delete column keeps its fixed 50-pixel width.
    Layout1->addWidget(sbnt_ViewFile, 1);
    Layout1->addWidget(lyt_Delete);
}

void TFrameAnexo::SetItemInfo(const QString& ItemUUID, const QString& OrdemUUID, const QString& Tipo,
                              const QString& Descricao, const QDateTime& created_on)
{
    FItemUUID = ItemUUID;
    FOrdemUUID = OrdemUUID;
    FItemTipo = Tipo;
    FItemDescricao = Descricao;
    SetTagString(sbtn_Delete, ItemUUID);
    SetTagString(sbnt_ViewFile, ItemUUID);
    lbl_created_on->setText(LocalText(created_on, QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    // A description of several lines (one per loaded file) shows as one line.
    m_descricaoLinha = QString(Descricao).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
    // Elided against the label's current width; the Resize filter redoes this once the label gets
    // its laid-out width.
    MostrarDescricao();
    // All icons are hidden first, so a reused card does not keep the previous kind's icon. A kind
    // other than foto, pdf or audio leaves every icon hidden and lbl_FileName unchanged.
    imgAnexoPDF->hide();
    imgAnexoFoto->hide();
    imgAnexoAudio->hide();
    // Matching ignores case: "PDF", "Pdf" and "pdf" all select the PDF icon.
    const QString tipo = Tipo.toLower();
    if (tipo == QLatin1String("foto")) {
        imgAnexoFoto->show();
        lbl_FileName->setText(QStringLiteral("Arquivo de imagem"));
    } else if (tipo == QLatin1String("pdf")) {
        imgAnexoPDF->show();
        lbl_FileName->setText(QStringLiteral("Arquivo PDF"));
    } else if (tipo == QLatin1String("audio")) {
        imgAnexoAudio->show();
        lbl_FileName->setText(QStringLiteral("Arquivo de áudio"));
    }
}

void TFrameAnexo::MostrarDescricao()
{
    // elidedText measures with the label's own font; std::max keeps the width passed to it at zero
    // or more.
    lbl_Descricao->setText(
        lbl_Descricao->fontMetrics().elidedText(m_descricaoLinha, Qt::ElideRight, std::max(0, lbl_Descricao->width())));
}

bool TFrameAnexo::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the description label are handled. The event is still passed on to the base
    // filter, so it is not consumed here.
    if (watched == lbl_Descricao && event->type() == QEvent::Resize)
        MostrarDescricao();
    return QWidget::eventFilter(watched, event);
}
