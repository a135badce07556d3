/*
 * Reformats a QLineEdit's text through Queue. The edit is held by a QPointer, so a field destroyed
 * before the queued call runs is skipped.
 */
#include "ui/uFormat.h"

#include "ui/UiThread.h"

#include <QLineEdit>
#include <QPointer>

void Formatar(QObject* Obj, TFormato Formato, const QString& Extra)
{
    const QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(Obj);
    if (!edit)
        return;
    Queue(
        [edit, Formato, Extra] {
            // The field may have been destroyed between queueing and running.
            if (!edit)
                return;
            const QString texto = Formatar(edit->text(), Formato, Extra);
            edit->setText(texto);
            edit->setCursorPosition(int(texto.size()));
        },
        edit);
}
