#pragma once

// Every value the actors of a simulated day wrote into a followed field, and every record they
// deleted. A value is "alive" until an actor that held it replaces or deletes it: such a value was
// replaced knowingly. At the end each value still alive must stand on the server or be kept in the
// history; any other fate is a lost change.
#include "Registros.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

struct TVersao {
    QString valor;
    QString autor;
    int passo = 0;
    bool viva = true;
};

class TLivro {
public:
    // Autor wrote Valor into the field, replacing Visto, the value it held then (empty for a new record).
    void Escrever(const TTabelaSim& Tabela, const QString& Uuid, const QString& Campo, const QString& Valor,
                  const QString& Visto, const QString& Autor, int Passo);
    // Autor deleted the record while holding Vistos in its followed fields.
    void Excluir(const TTabelaSim& Tabela, const QString& Uuid, const QMap<QString, QString>& Vistos,
                 const QString& Autor, int Passo);
    void OrdemCriadaNoAparelho(const QString& Uuid) { m_ordensDosAparelhos << Uuid; }

    // Who deleted the record and at which step; empty when no one did.
    QString Exclusao(const TTabelaSim& Tabela, const QString& Uuid) const;
    QStringList Excluidos(const TTabelaSim& Tabela) const;
    const QStringList& OrdensDosAparelhos() const { return m_ordensDosAparelhos; }

    struct TCampo {
        const TTabelaSim* tabela;
        QString uuid;
        QString campo;
        QList<TVersao> versoes;
    };
    QList<TCampo> Campos() const;

private:
    static QString Chave(const TTabelaSim& Tabela, const QString& Uuid, const QString& Campo);
    void Substituir(const QString& Chave, const QString& Visto);

    QMap<QString, TCampo> m_campos;
    QMap<QString, QString> m_exclusoes; // table|uuid -> who, when
    QStringList m_ordensDosAparelhos;
};
