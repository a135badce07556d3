#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

// While a message dialog or the loading overlay covers a form, every key typed in the window goes
// to the layer on top, which answers it or lets it drop, and never to the controls beneath it.
using TKeyHandler = std::function<void(QKeyEvent* event)>;

// From now on, while the layer is visible, it receives the key presses of its window (an empty
// handler drops them). The layer added last wins; a destroyed layer stops by itself.
void AddKeyLayer(QWidget* layer, TKeyHandler handler);
void RemoveKeyLayer(QWidget* layer);
