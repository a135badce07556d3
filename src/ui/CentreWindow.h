#pragma once

class QWidget;

// Places a window centred on the screen.
void CentreWindow(QWidget* window);
