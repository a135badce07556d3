// The load of the synchronisation benchmark and of its baseline: 2,000 new orders of the demo
// technician, five items each, and a 1 MB photograph on every tenth order. The synchronisation
// benchmark creates it on the device through the controllers; the baseline writes the same rows
// straight into the server.
#pragma once

#include "db/MySqlConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace carga {

constexpr int kOrdens = 2000;
constexpr int kItensPorOrdem = 5;
constexpr int kIntervaloAnexo = 10;
constexpr int kBytesAnexo = 1000000;
constexpr int kItens = kOrdens * kItensPorOrdem;
constexpr int kAnexos = kOrdens / kIntervaloAnexo;
constexpr int kLinhas = kOrdens + kItens + kAnexos;
constexpr qint64 kBytesAnexos = qint64(kAnexos) * kBytesAnexo;

struct TProduto {
    QString Uuid;
    QString Tipo;
    QString Descricao;
    double ValorUnitario = 0;
};

// The demo company's clients and catalogue, as the server holds them.
struct TCadastro {
    QStringList Clientes;
    QList<TProduto> Produtos;
};
TCadastro LerCadastro(TMySqlConnection& Servidor);

struct TItem {
    TProduto Produto;
    double Quantidade = 0;
};

QString ClienteDaOrdem(const TCadastro& Cadastro, int Ordem);
QString DescricaoOrdem(int Ordem);
TItem ItemDaOrdem(const TCadastro& Cadastro, int Ordem, int Item);
bool OrdemTemAnexo(int Ordem);
QString DescricaoAnexo(int Ordem);
// Bytes that do not compress, as a JPEG photograph's do not; the same for the same order.
QByteArray Anexo(int Ordem);

} // namespace carga
