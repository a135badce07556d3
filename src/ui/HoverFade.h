#pragma once

class QWidget;

// Draws the widget, children included, at half opacity while the pointer is over it.
void FadeOnHover(QWidget* widget);
