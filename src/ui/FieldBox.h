#pragma once

class QLabel;
class QLineEdit;
class QWidget;
class TTvkRectangle;

// A white box with a light rounded border, 64 high, holding a caption (23 high) over a borderless edit:
// the way a screen asks for one value.
TTvkRectangle* NewFieldBox(QLabel* caption, QLineEdit* edit, QWidget* parent = nullptr);
