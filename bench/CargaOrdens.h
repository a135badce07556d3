// The load of the synchronisation benchmark and of its baseline: 2,000 new orders of the demo
// technician, five items each, and 200 photographs of 1 MB, on every tenth order. The
// synchronisation benchmark creates it on the device through the controllers, also at a multiple
// of the orders and items with the same photographs; the baseline writes the 1x rows straight into
// the server.
#pragma once

#include "db/MySqlConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace carga {

constexpr int kOrdensBase = 2000;
constexpr int kItensPorOrdem = 5;
constexpr int kAnexos = 200;
constexpr int kBytesAnexo = 1000000;
constexpr qint64 kBytesAnexos = qint64(kAnexos) * kBytesAnexo;

// The load at Escala times the orders and items of the 1x load; the photographs stay the same.
struct TTamanho {
    int Escala = 1;

    int Ordens() const { return kOrdensBase * Escala; }
    int Itens() const { return Ordens() * kItensPorOrdem; }
    qint64 Linhas() const { return Ordens() + Itens() + kAnexos; }
    bool OrdemTemAnexo(int Ordem) const { return Ordem % (Ordens() / kAnexos) == 0; }
};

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
QString DescricaoAnexo(int Ordem);
// Bytes that do not compress, as a JPEG photograph's do not; the same for the same order.
QByteArray Anexo(int Ordem);

} // namespace carga
