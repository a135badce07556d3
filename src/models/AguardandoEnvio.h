#pragma once

#include <QStringList>

// How many of the device's changes wait to be sent, by kind: what the next run would upload.
struct TAguardandoEnvio {
    int Ordens = 0;
    int Itens = 0;
    int Anexos = 0;
    int Respostas = 0; // checklist answers and custom field values
    int Clientes = 0;

    // "2 ordens de serviço não enviadas", one line per kind that has any.
    QStringList Linhas() const;
};
