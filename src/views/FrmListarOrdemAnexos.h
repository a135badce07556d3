#pragma once

#include "views/FrmListarDaOrdem.h"

#include <QPointer>

// The attachments of one service order, five cards at a time, with buttons to add one, open one
// and delete one. A concluded or cancelled order's attachments are listed but can be neither
// opened, deleted nor added.
class TFrmListarOrdemAnexos : public TFrmListarDaOrdem {
    Q_OBJECT
public:
    explicit TFrmListarOrdemAnexos(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AdicionarFrameAnexo(const TMemTable& Tabela, int Linha);
    void PreencherTela();
    void sbtn_DeleteClick(const QString& ItemUUID);
    void btnVisualizarClick(const QString& ItemUUID);
    void sbtn_AddNovoClick();
    void AbrirEditor(int Acao, const QString& ItemUUID);

    bool m_mostrado = false;
};

extern QPointer<TFrmListarOrdemAnexos> FrmListarOrdemAnexos;
