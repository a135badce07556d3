/*
 * Holds the main form and a shown-order list as function-local statics. ActiveForm scans the list
 * from its newest end for the first form that is still visible and not closed.
 */
#include "ui/FormRegistry.h"

#include "ui/TvkForm.h"

#include <QList>
#include <QPointer>

namespace {

QPointer<TTvkForm>& Main()
{
    static QPointer<TTvkForm> main;
    return main;
}

// Forms in the order they were last shown or activated; destroyed ones turn into null entries.
QList<QPointer<TTvkForm>>& ShownOrder()
{
    static QList<QPointer<TTvkForm>> order;
    return order;
}

} // namespace

TTvkForm* MainForm()
{
    return Main();
}

void SetMainForm(TTvkForm* form)
{
    Main() = form;
}

TTvkForm* ActiveForm()
{
    const auto& order = ShownOrder();
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        TTvkForm* form = *it;
        if (form && form->isVisible() && !form->isClosed())
            return form;
    }
    return nullptr;
}

void NoteFormShown(TTvkForm* form)
{
    auto& order = ShownOrder();
    // Dropping dead entries and any earlier entry of this form keeps each form in the list once,
    // at the end.
    order.removeIf([form](const QPointer<TTvkForm>& f) { return f.isNull() || f == form; });
    order.append(form);
    if (!Main())
        Main() = form;
}
