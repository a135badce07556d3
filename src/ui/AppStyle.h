#pragma once

#include <QColor>
#include <QFont>

// Colours shared by the screens (ARGB).
constexpr QRgb kCorCabecalho = 0xFF07417A;
constexpr QRgb kCorTextoPressionado = 0xFFE5E5E5;

// Roboto as the application font with Noto Color Emoji for the status glyphs, the Fusion style,
// white forms and the product's artwork. Call once after the QApplication exists.
void InstallAppStyle();

// The application font at a size in logical pixels; emoji in it are drawn in colour.
QFont AppFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// Makes the artwork under ":/icons" available (the resources live in a static library).
void InitTvkResources();
