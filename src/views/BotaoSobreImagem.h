#pragma once

#include <QString>

class QAbstractButton;
class TTvkImage;

// A transparent speed button covering an image, named NomeBotao: the picture is the look, the
// button takes the tap.
QAbstractButton* BotaoSobreImagem(TTvkImage* Imagem, const QString& NomeBotao);
