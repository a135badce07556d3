#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QVBoxLayout;
class TEditorResposta;

// The order's custom fields in its details, edited in place: one caption and answer control per
// field of the company, each value kept as soon as it is chosen or typed (a number or date only once
// it reads as one). A concluded or cancelled order's fields are only shown. Empty and hidden when the
// company has no custom field.
class TPainelCamposOrdem : public QWidget {
    Q_OBJECT
public:
    explicit TPainelCamposOrdem(QWidget* parent = nullptr);

    // Shows the order's fields; raises EDatabaseError when they cannot be read.
    void Carregar(const QString& OrdemUUID, int EmpresaID, bool SomenteLeitura);
    // Highlights the field (a required one left empty) and gives it the focus.
    void Destacar(int CampoId);

private:
    QString FOrdemUUID;
    QVBoxLayout* FColuna;
    QList<QPair<int, TEditorResposta*>> FEditores;
};
