#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// An address as the company's and the client's records keep it; an empty part is left blank.
struct TEnderecoTeste {
    QString rua;
    QString numero;
    QString complemento;
    QString bairro;
    QString cidade;
    QString uf;
    QString cep;
};

inline const TEnderecoTeste kEnderecoEmpresa{
    QStringLiteral("Avenida Brasil"),  QStringLiteral("1500"),     {},
    QStringLiteral("Jardim Chapadão"), QStringLiteral("Campinas"), QStringLiteral("SP"),
    QStringLiteral("13070178")};
inline const TEnderecoTeste kEnderecoCliente{QStringLiteral("Rua Barão de Jaguara"),
                                             QStringLiteral("712"),
                                             {},
                                             QStringLiteral("Centro"),
                                             QStringLiteral("Campinas"),
                                             QStringLiteral("SP"),
                                             {}};

// An order as the service report reads it, stored in the open local database together with its
// company, client, technician, items, photos and signatures.
struct TOrdemRelatorioTeste {
    int numero = 123;
    QString status = QStringLiteral("CONCLUIDA");
    QString cliente = QStringLiteral("Padaria São João & Filhos Ltda");
    QString descricao = QStringLiteral("Manutenção preventiva do balcão refrigerado e troca do termostato.");
    int itens = 3;
    QList<QByteArray> fotos{};
    QByteArray assinaturaTecnico{};
    QByteArray assinaturaCliente{};
    TEnderecoTeste empresa = kEnderecoEmpresa;
    TEnderecoTeste enderecoCliente = kEnderecoCliente;
};

inline const QString kEmpresaRelatorio = QStringLiteral("Frio Norte Climatização Ltda");
inline const QString kTecnicoRelatorio = QStringLiteral("Marcos Pereira");

// Stores it and returns the order's UUID.
QString GravarOrdemParaRelatorio(const TOrdemRelatorioTeste& Ordem);

// Item i (from 1) of such an order: its description, quantity and unit value.
QString DescricaoItem(int i);
double QuantidadeItem(int i);
double ValorItem(int i);
