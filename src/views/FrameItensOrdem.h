#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;

// One item of a service order: kind, description, unit value, quantity, total, and the buttons
// that change or delete it. Both buttons carry the item's UUID in their text tag.
class TFrameItensOrdem : public QWidget {
    Q_OBJECT
public:
    explicit TFrameItensOrdem(QWidget* parent = nullptr);

    QString ItemUUID() const { return FItemUUID; }
    QString OrdemUUID() const { return FOrdemUUID; }
    void setOrdemUUID(const QString& Valor) { FOrdemUUID = Valor; }

    void SetItemOrdemInfo(const QString& ItemUUID, const QString& OrdemUUID, const QString& Tipo,
                          const QString& Descricao, double Quantidade, double Valor, double Total);

    QAbstractButton* btnEditar;
    QAbstractButton* btnExcluir;
    QLabel* lblTipo;
    QLabel* lbldescricao;
    QLabel* lblVlrUnitario;
    QLabel* lblQuantidade;
    QLabel* lblTotal;

private:
    QString FItemUUID;
    QString FOrdemUUID;
};
