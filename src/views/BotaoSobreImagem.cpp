#include "views/BotaoSobreImagem.h"

#include "ui/FillParent.h"
#include "ui/TvkImage.h"

#include <QToolButton>

QAbstractButton* BotaoSobreImagem(TTvkImage* Imagem, const QString& NomeBotao)
{
    auto* botao = new QToolButton(Imagem);
    botao->setObjectName(NomeBotao);
    botao->setAutoRaise(true);
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setCursor(Qt::PointingHandCursor);
    // Disabled, it veils the picture so the user sees the tap would do nothing.
    botao->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"
                                        "QToolButton:disabled { background: rgba(255, 255, 255, 150); }"));
    FillParent(botao);
    return botao;
}
