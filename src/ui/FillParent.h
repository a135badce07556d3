#pragma once

class QWidget;

// Keeps the widget covering its parent's whole area as the parent resizes, and when the widget
// is moved to another parent. The helper lives and dies with the widget.
void FillParent(QWidget* widget);
