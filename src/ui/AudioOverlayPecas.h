#pragma once

// The visual pieces the voice recorder's overlay is made of: its colours and sizes, and the
// buttons, tips and labels it builds its card from.

#include <QRgb>
#include <QString>
#include <Qt>

class QLabel;
class QWidget;
class TTvkImage;
class TTvkRectangle;

namespace audio_overlay {

inline constexpr QRgb kVerdeMar = 0xFF2E8B57;
inline constexpr QRgb kAzulGravando = 0xFF1E90FF;
inline constexpr QRgb kVermelho = 0xFFFF0000;
inline constexpr QRgb kTransparente = 0x00FFFFFF;

inline constexpr int kAlturaCartao = 50;
inline constexpr int kBotao = 38;
inline constexpr int kIcone = 36;
inline constexpr int kCirculo = 60;
inline constexpr int kDicaLargura = 220;
inline constexpr int kDicaAltura = 20;
inline constexpr int kLixeiraLabel = 56;
inline constexpr int kAlturaProgresso = 10;

void Sombra(QWidget* widget);
QLabel* Rotulo(QWidget* parent, const QString& texto, int tamanho, QRgb cor, Qt::Alignment alinhamento);
void Colorir(QLabel* label, QRgb cor);
// The icon centred in the button, letting its clicks through to the button.
TTvkImage* Icone(QWidget* botao, const QString& recurso, int lado);
TTvkRectangle* Botao(QWidget* parent, const char* nome, QRgb cor);
// A rounded tip with a shadow; label receives its text.
TTvkRectangle* Dica(QWidget* parent, const char* nome, QRgb cor, QLabel*& label, const QString& texto);

} // namespace audio_overlay
