/*
 * Sets up a frameless line edit with the app font, a transparent base so the surrounding box shows
 * through, dark text, a grey prompt and a height of at least 28 pixels.
 */
#include "ui/TvkEdit.h"

#include "ui/AppStyle.h"

#include <QPalette>

TTvkEdit::TTvkEdit(QWidget* parent, const QString& prompt) : QLineEdit(parent)
{
    setFrame(false);
    setFont(AppFont(14));
    setPlaceholderText(prompt);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, QColor(0xFF3F3F3F));
    colours.setColor(QPalette::PlaceholderText, QColor(0xFFA9A9A9));
    setPalette(colours);
    setMinimumHeight(28);
}
