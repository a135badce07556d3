/*
 * Helper functions that build the voice recorder overlay's pieces: a drop shadow, bold labels on a
 * transparent background, an icon centred in a button, square buttons that fade on hover, and
 * rounded tips with a shadow that ignore the mouse. Each function creates its widget as a child of
 * the parent it is given, so the widget is deleted with that parent.
 */
#include "ui/AudioOverlayPecas.h"

#include "ui/AppStyle.h"
#include "ui/HoverFade.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QLabel>

namespace audio_overlay {

void Sombra(QWidget* widget)
{
    auto* sombra = new QGraphicsDropShadowEffect(widget);
    sombra->setOffset(2.1, 2.1); // distance 3 towards the lower right
    sombra->setBlurRadius(6);
    sombra->setColor(QColor(0, 0, 0, 204));
    widget->setGraphicsEffect(sombra);
}

QLabel* Rotulo(QWidget* parent, const QString& texto, int tamanho, QRgb cor, Qt::Alignment alinhamento)
{
    auto* label = new QLabel(texto, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppFont(tamanho, QFont::Bold));
    label->setAlignment(alinhamento);
    // name() writes the colour as #rrggbb, so the alpha part of cor is dropped.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QColor::fromRgba(cor).name()));
    return label;
}

void Colorir(QLabel* label, QRgb cor)
{
    // Uses the same style sheet as Rotulo, so a recoloured label keeps its transparent background.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QColor::fromRgba(cor).name()));
}

TTvkImage* Icone(QWidget* botao, const QString& recurso, int lado)
{
    auto* img = new TTvkImage(botao, recurso);
    img->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The margin comes from the button's current width, so the button must be sized first: a
    // 38-pixel button with a 36-pixel icon gives a margin of 1, and a 60-pixel circle with a
    // 54-pixel icon gives 3.
    const int margem = (botao->width() - lado) / 2;
    img->setGeometry(margem, margem, lado, lado);
    return img;
}

TTvkRectangle* Botao(QWidget* parent, const char* nome, QRgb cor)
{
    auto* botao = new TTvkRectangle(parent, cor);
    botao->setObjectName(QLatin1String(nome));
    botao->resize(kBotao, kBotao);
    botao->setCursor(Qt::PointingHandCursor);
    FadeOnHover(botao);
    return botao;
}

TTvkRectangle* Dica(QWidget* parent, const char* nome, QRgb cor, QLabel*& label, const QString& texto)
{
    auto* dica = new TTvkRectangle(parent, cor);
    dica->setObjectName(QLatin1String(nome));
    dica->setCornerRadius(8);
    dica->resize(kDicaLargura, kDicaAltura);
    // The tip lets clicks through to whatever lies beneath it.
    dica->setAttribute(Qt::WA_TransparentForMouseEvents);
    Sombra(dica);
    label = Rotulo(dica, texto, 10, 0xFFFFFFFF, Qt::AlignCenter);
    // The tip is already sized, so the label covers it and centred text sits in its middle.
    label->setGeometry(dica->rect());
    return dica;
}

} // namespace audio_overlay
