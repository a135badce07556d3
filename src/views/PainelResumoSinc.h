#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QVBoxLayout;
class TResumoSincronizacao;
class TTvkButton;

// The end of a run on the synchronisation screen: how many orders, items, attachments and
// clients went each way, and every record that waits or whose back-office version went to the
// server's history; a run that stopped says so first, with its reason. "Fechar resumo" gives the
// screen its groups back.
class TPainelResumoSinc : public QWidget {
    Q_OBJECT
public:
    explicit TPainelResumoSinc(QWidget* parent = nullptr);

    void Mostrar(const TResumoSincronizacao& Resumo);

signals:
    void Fechado();

private:
    QLabel* NovoTexto(const QString& Nome, const QString& Texto, int Tamanho, bool Negrito = false);

    QGridLayout* FContagens;
    QVBoxLayout* FLinhasPendencias;
    QWidget* FListaPendencias;
    TTvkButton* btn_FecharResumo;
};
