/*
 * Reads the focus control of the widget's top-level window. After a layer goes, focus returns to
 * the earlier control only if the layer still holds it.
 */
#include "ui/FocoDaCamada.h"

#include <QWidget>

QWidget* FocoNaJanela(QWidget* widget)
{
    return widget ? widget->window()->focusWidget() : nullptr;
}

void DevolverFoco(QWidget* controleDaCamada, QWidget* form, QWidget* antes)
{
    if (!form)
        return;
    QWidget* atual = FocoNaJanela(form);
    if (atual && atual != controleDaCamada)
        return; // the user or the screen already put it elsewhere
    if (antes && antes->isVisible() && antes->isEnabled() && form->isAncestorOf(antes))
        antes->setFocus(Qt::OtherFocusReason);
    else
        form->setFocus(Qt::OtherFocusReason);
}
