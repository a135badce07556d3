/*
 * Turns user input to upper case at three points: key presses, input-method commits, and pastes or
 * drops. Text set by the program through calls such as setPlainText passes untouched. Each handler
 * forwards the original event when upper case is off or the text would not change, and otherwise a
 * copy with the text in upper case.
 */
#include "ui/TvkMemo.h"

#include "ui/AppStyle.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

TTvkMemo::TTvkMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setFont(AppFont(14));
    setFrameShape(QFrame::NoFrame);
    setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F4F6FC; color: #07417A; border-radius: 10px;"
                                 " padding: 4px; }"));
}

void TTvkMemo::keyPressEvent(QKeyEvent* event)
{
    const QString upper = event->text().toUpper();
    // Keys whose text has no case, such as arrows or digits, keep the original event.
    if (!m_upperCase || upper == event->text()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent upperEvent(event->type(), event->key(), event->modifiers(), upper, event->isAutoRepeat(),
                         ushort(event->count()));
    QPlainTextEdit::keyPressEvent(&upperEvent);
    // Acceptance is copied back so callers see the same outcome as for the original event.
    event->setAccepted(upperEvent.isAccepted());
}

void TTvkMemo::inputMethodEvent(QInputMethodEvent* event)
{
    if (!m_upperCase || event->commitString().toUpper() == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The preedit text stays as typed; only the committed text becomes upper case, with the same
    // replacement range.
    QInputMethodEvent upperEvent(event->preeditString(), event->attributes());
    upperEvent.setCommitString(event->commitString().toUpper(), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&upperEvent);
}

void TTvkMemo::insertFromMimeData(const QMimeData* source)
{
    if (!m_upperCase || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // Data with no text goes to the base class. Text is inserted as plain upper case, which drops
    // any formatting.
    insertPlainText(source->text().toUpper());
}
