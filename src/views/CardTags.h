#pragma once

#include <QString>

class QObject;

// The integer and text tags a card puts on its buttons, so that the list's click handlers learn
// which entry was touched from the pressed button alone.
void SetTag(QObject* Botao, int Tag);
int Tag(const QObject* Botao);
void SetTagString(QObject* Botao, const QString& Tag);
QString TagString(const QObject* Botao);
