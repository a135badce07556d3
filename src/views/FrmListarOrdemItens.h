#pragma once

#include "views/FrmListarDaOrdem.h"

#include <QPointer>

// The items of one service order, a page at a time as the user scrolls, with buttons to add,
// change and delete them. A concluded or cancelled order's items can be seen but not changed.
class TFrmListarOrdemItens : public TFrmListarDaOrdem {
    Q_OBJECT
public:
    explicit TFrmListarOrdemItens(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AdicionarFrameItem(const TMemTable& Tabela, int Linha);
    void AbrirEditor(int Acao, const QString& ItemUUID);

    void sbtn_AddNovoClick();
    void btnEditarClick(QAbstractButton* Botao);
    void btnExcluirClick(QAbstractButton* Botao);
};

extern QPointer<TFrmListarOrdemItens> FrmListarOrdemItens;
