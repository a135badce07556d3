#pragma once

#include "ui/TvkForm.h"

#include <QPointer>

class QLabel;
class TCardScrollBox;
class TIncrementalList;
class TMemTable;
class TTvkSpeedButton;

// The attachments of one service order, five cards at a time, with buttons to add one, open one
// and delete one. A concluded or cancelled order's attachments are listed but can be neither
// opened, deleted nor added. The opener sets the order, its status and the login context.
class TFrmListarOrdemAnexos : public TTvkForm {
    Q_OBJECT
public:
    explicit TFrmListarOrdemAnexos(QWidget* parent = nullptr);

    QString OrdemUUID() const { return FOrdemUUID; }
    void setOrdemUUID(const QString& uuid) { FOrdemUUID = uuid; }
    QString OrdemStatus() const { return FOrdemStatus; }
    // Also disables the add button for a concluded or cancelled order.
    void setOrdemStatus(const QString& status);

    int Empresa_id() const { return FEmpresa_id; }
    void setEmpresa_id(int id) { FEmpresa_id = id; }
    QString Empresa_Nome() const { return FEmpresa_Nome; }
    void setEmpresa_Nome(const QString& nome) { FEmpresa_Nome = nome; }
    QString Funcionario_uuid() const { return FFuncionario_uuid; }
    void setFuncionario_uuid(const QString& uuid) { FFuncionario_uuid = uuid; }
    QString Funcionario_Nome() const { return FFuncionario_Nome; }
    void setFuncionario_Nome(const QString& nome) { FFuncionario_Nome = nome; }
    QString Funcionario_Cargo() const { return FFuncionario_Cargo; }
    void setFuncionario_Cargo(const QString& cargo) { FFuncionario_Cargo = cargo; }

    // The loader: a fresh load (Append false) or the next page.
    void CarregarItens(bool Append);
    TIncrementalList* Lista() const { return m_lista; }
    TCardScrollBox* ScrollBoxClientes() const { return m_scrollBox; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* ConstruirToolbar();
    void AdicionarFrameAnexo(const TMemTable& Tabela, int Linha);
    void PreencherTela();
    bool Encerrada() const;
    void sbtn_DeleteClick(const QString& ItemUUID);
    void btnVisualizarClick(const QString& ItemUUID);
    void sbtn_AddNovoClick();
    void AbrirEditor(int Acao, const QString& ItemUUID);

    QString FOrdemUUID;
    QString FOrdemStatus;
    int FEmpresa_id = 0;
    QString FEmpresa_Nome;
    QString FFuncionario_uuid;
    QString FFuncionario_Nome;
    QString FFuncionario_Cargo;

    TTvkSpeedButton* SpeedButton_MenuPrincipal = nullptr;
    TTvkSpeedButton* SpeedButton_BuscaOS = nullptr;
    TTvkSpeedButton* sbtn_AddNovo = nullptr;
    TCardScrollBox* m_scrollBox = nullptr;
    TIncrementalList* m_lista = nullptr;
    QString m_ordemDaCarga; // the order being loaded, read by the loading thread
    bool m_mostrado = false;
};

extern QPointer<TFrmListarOrdemAnexos> FrmListarOrdemAnexos;
