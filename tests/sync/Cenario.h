#pragma once

// The kinds of operations and faults a simulated day can hold, by name, and which of them a run of
// the simulation draws from.
#include <QMap>
#include <QString>
#include <QStringList>

#include <bitset>

enum class TOperacao {
    // on a device, through the models the screens use
    CriarOrdem,
    EditarOrdem,
    Status,
    CriarItem,
    EditarItem,
    ExcluirItem,
    CriarAnexo,
    ExcluirAnexo,
    EditarClienteAparelho,
    // in the back office, plain SQL on the central database
    RetCriarOrdem,
    RetEditarOrdem,
    Reatribuir,
    RetExcluirOrdem,
    RetCriarItem,
    RetEditarItem,
    RetExcluirItem,
    RetCriarAnexo,
    RetEditarAnexo,
    RetExcluirAnexo,
    RetEditarCliente,
    Quantidade
};

enum class TFalha {
    CorteAntes,    // the server goes away before a statement reaches it
    CorteResposta, // the server ran a statement and its answer is lost
    Morte,         // the device's program is killed mid-run
    Concorrencia,  // runs of several devices at the same time
    Relogio,       // one device's clock two hours behind
    Quantidade
};

using TOperacoes = std::bitset<size_t(TOperacao::Quantidade)>;
using TFalhas = std::bitset<size_t(TFalha::Quantidade)>;

QString Nome(TOperacao Op);
QString Nome(TFalha Falha);
QStringList NomesOperacoes();
QStringList NomesFalhas();

// "all", "none" or names joined by commas; Erro gets the unknown names.
TOperacoes LerOperacoes(const QString& Texto, QString& Erro);
TFalhas LerFalhas(const QString& Texto, QString& Erro);
QString Listar(const TOperacoes& Ops);
QString Listar(const TFalhas& Falhas);

// How many times each kind happened, over one seed or many.
struct TCobertura {
    QMap<QString, int> contagem;
    void Contar(const QString& Tipo) { ++contagem[Tipo]; }
    void Somar(const TCobertura& Outra);
    QString Texto() const;
};
