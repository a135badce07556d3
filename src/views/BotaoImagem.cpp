/*
 * Makes a picture act as a button by creating the picture and then a TBotaoImagem as its child,
 * stretched over it by FillParent. The button paints nothing. While it is disabled, its parent
 * picture fades. Imagem() relies on the button's parent still being that picture.
 */
#include "views/BotaoImagem.h"

#include "ui/FillParent.h"
#include "ui/TvkImage.h"
#include "views/EstiloLista.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

namespace {
constexpr qreal kOpacidadeDesabilitado = 0.4;
}

TBotaoImagem* TBotaoImagem::Criar(const QString& Svg, const QString& NomeImagem, const QString& NomeBotao,
                                  QWidget* Parent)
{
    CarregarImagensDasListas();
    auto* imagem = new TTvkImage(Parent, Svg);
    imagem->setObjectName(NomeImagem);
    auto* botao = new TBotaoImagem(imagem);
    botao->setObjectName(NomeBotao);
    return botao;
}

TBotaoImagem::TBotaoImagem(TTvkImage* imagem) : QAbstractButton(imagem)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    FillParent(this);
}

TTvkImage* TBotaoImagem::Imagem() const
{
    // Valid only while the button stays a child of the picture it was constructed on.
    return static_cast<TTvkImage*>(parentWidget());
}

void TBotaoImagem::paintEvent(QPaintEvent*)
{
    // The picture beneath is the button's face.
}

void TBotaoImagem::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (isEnabled()) {
        Imagem()->setGraphicsEffect(nullptr);
    } else {
        // The effect goes on the picture, since the button draws nothing. Setting a new effect, or
        // null, makes Qt delete the one before.
        auto* esmaecer = new QGraphicsOpacityEffect(Imagem());
        esmaecer->setOpacity(kOpacidadeDesabilitado);
        Imagem()->setGraphicsEffect(esmaecer);
    }
}
