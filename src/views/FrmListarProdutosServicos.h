#pragma once

#include "views/FrmListarCadastro.h"

#include <QPointer>

class TFrameProdutoServico;

// The active entries of the catalogue, by description, searched by description and filtered by
// kind. As a picker its selection is the entry whose "OK" was pressed.
class TFrmListarProdutosServicos : public TFrmListarCadastro {
    Q_OBJECT
public:
    explicit TFrmListarProdutosServicos(QWidget* parent = nullptr);

    QString ProdServ_UUID() const { return FProdServ_UUID; }
    void setProdServ_UUID(const QString& Valor) { FProdServ_UUID = Valor; }
    QString Tipo() const { return FTipo; }
    void setTipo(const QString& Valor) { FTipo = Valor; }
    QString Descricao() const { return FDescricao; }
    void setDescricao(const QString& Valor) { FDescricao = Valor; }
    double ValorUnit() const { return FValorUnit; }
    void setValorUnit(double Valor) { FValorUnit = Valor; }

private:
    void AdicionarFrameProdutoServico(const TMemTable& Tabela, int Linha);
    void btnSelecionarClick(TFrameProdutoServico* Card);

    QString FProdServ_UUID;
    QString FTipo;
    QString FDescricao;
    double FValorUnit = 0;
};

extern QPointer<TFrmListarProdutosServicos> FrmListarProdutosServicos;
