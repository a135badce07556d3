#pragma once

class QWidget;

// Qt's own separate dialogs (the plain message box, the file dialog) open as windows of their own.
// These keep them inside the program's window, where a phone shows them.

// Centres the dialog over the window of its parent, no larger than that window.
void CentrarNaJanela(QWidget* dialogo);
// Makes the dialog fill the window of its parent, each time it is shown.
void PreencherJanela(QWidget* dialogo);
// The width a dialog may take inside the window of its parent; 0 without a parent.
int LarguraNaJanela(const QWidget* dialogo);
