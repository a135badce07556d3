/*
 * Stores each tag as a dynamic Qt property, "Tag" or "TagString", on the button; reading one never
 * set gives 0 or an empty string.
 */
#include "views/CardTags.h"

#include <QObject>
#include <QVariant>

void SetTag(QObject* Botao, int Tag)
{
    Botao->setProperty("Tag", Tag);
}

int Tag(const QObject* Botao)
{
    return Botao->property("Tag").toInt();
}

void SetTagString(QObject* Botao, const QString& Tag)
{
    Botao->setProperty("TagString", Tag);
}

QString TagString(const QObject* Botao)
{
    return Botao->property("TagString").toString();
}
