#pragma once

class QWidget;

// A layer over a form (a message dialog, the loading overlay) takes the keyboard focus from the
// form's controls while it is shown and gives it back when it goes. The window's own focus is used,
// not the application's: a window that is not active (no window manager, or another program in
// front) still has a control that its keys go to.

// The control of the widget's window that keys go to.
QWidget* FocoNaJanela(QWidget* widget);

// When the window's focus is still on the layer's control (or nowhere), it goes back to the
// control that had it before, if that can still take it, or else to the form.
void DevolverFoco(QWidget* controleDaCamada, QWidget* form, QWidget* antes);
