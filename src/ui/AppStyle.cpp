/*
 * Sets up the application's look: it registers the compiled-in resource bundle once, builds the
 * application font, and installs the Fusion style, that font at 14 pixels and a palette of white
 * backgrounds, dark grey text and the header colour as highlight. A static flag makes every call
 * to InstallAppStyle after the first do nothing.
 */
#include "ui/AppStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitResourcesOnce()
{
    Q_INIT_RESOURCE(tarvik);
}

void InitTvkResources()
{
    // The comma expression runs the registration inside a function-local static initialiser, which
    // the language runs exactly once; later calls only read the flag.
    static const bool done = (InitResourcesOnce(), true);
    Q_UNUSED(done);
}

QFont AppFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    // Listing the emoji font second keeps Roboto for text and never falls back to a monochrome emoji.
    font.setFamilies({QStringLiteral("Roboto"), QStringLiteral("Noto Color Emoji")});
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void InstallAppStyle()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    InitTvkResources();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(AppFont(14));

    // The palette is taken from the Fusion style installed just above, so only the colours set
    // below differ from it.
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText, QColor(0xFF3F3F3F));
    palette.setColor(QPalette::Text, QColor(0xFF3F3F3F));
    palette.setColor(QPalette::Highlight, QColor(kCorCabecalho));
    QApplication::setPalette(palette);
}
