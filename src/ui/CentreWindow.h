#pragma once

class QWidget;

// Places a window centred on the screen, or over another window when one is given.
void CentreWindow(QWidget* window, const QWidget* over = nullptr);
