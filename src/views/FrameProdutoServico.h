#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;

// One catalogue entry on the product and service list: its kind, description, unit price and the
// "OK" button that picks it.
class TFrameProdutoServico : public QWidget {
    Q_OBJECT
public:
    explicit TFrameProdutoServico(QWidget* parent = nullptr);

    QString ProdServ_UUID() const { return FProdServ_UUID; }
    QString Tipo() const { return FTipo; }
    QString Descricao() const { return FDescricao; }
    double ValorUnit() const { return FValorUnit; }

    void SetItemInfo(const QString& ProdServ_UUID, const QString& Tipo, const QString& Descricao, double ValorUnit);

    QAbstractButton* btnSelecionar;
    QLabel* lblTipo;
    QLabel* lbldescricao;
    QLabel* lblVlrUnitario;

private:
    QString FProdServ_UUID;
    QString FTipo;
    QString FDescricao;
    double FValorUnit = 0;
};
