#pragma once

#include "common/FormatoTexto.h"

class QObject;

// Rewrites an edit field's text in the format and puts the caret after the last character.
// Handed to the UI thread without waiting: at once on the UI thread, later from elsewhere.
// Anything but an edit field is left alone.
void Formatar(QObject* Obj, TFormato Formato, const QString& Extra = {});
