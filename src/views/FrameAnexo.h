#pragma once

#include <QDateTime>
#include <QWidget>

class QAbstractButton;
class QLabel;
class TTvkImage;

// One attachment in the order's attachment list: its kind's icon and name, the description, when
// it was made, a button over all of it that opens it and a trash button that deletes it. Both
// buttons carry the attachment's UUID in their text tag.
class TFrameAnexo : public QWidget {
    Q_OBJECT
public:
    explicit TFrameAnexo(QWidget* parent = nullptr);

    void SetItemInfo(const QString& ItemUUID, const QString& OrdemUUID, const QString& Tipo, const QString& Descricao,
                     const QDateTime& created_on);

    QString OrdemUUID() const { return FOrdemUUID; }
    void setOrdemUUID(const QString& uuid) { FOrdemUUID = uuid; }
    QString ItemUUID() const { return FItemUUID; }
    QString ItemTipo() const { return FItemTipo; }
    QString ItemDescricao() const { return FItemDescricao; }

    QAbstractButton* sbtn_Delete = nullptr;
    QAbstractButton* sbnt_ViewFile = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A description longer than the card ends in "…".
    void MostrarDescricao();

    QString FOrdemUUID;
    QString FItemUUID;
    QString FItemTipo;
    QString FItemDescricao;

    TTvkImage* imgAnexoPDF = nullptr;
    TTvkImage* imgAnexoFoto = nullptr;
    TTvkImage* imgAnexoAudio = nullptr;
    QLabel* lbl_FileName = nullptr;
    QLabel* lbl_Descricao = nullptr;
    QLabel* lbl_created_on = nullptr;
    QString m_descricaoLinha;
};
