#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;

// The search area of the client and catalogue lists (lyt_FiltroFundo): a rounded box holding the
// search text, in upper case, and the search type on the right.
class TFiltroBusca : public QWidget {
    Q_OBJECT
public:
    // Tipos are the items of the search type, Inicial the one selected at start; choosing the item
    // IndiceNumerico gives the search text the number pad (-1: never).
    TFiltroBusca(const QStringList& Tipos, int Inicial, int IndiceNumerico, QWidget* parent);

    QLineEdit* Edit_BuscaOs() const { return m_edit; }
    QComboBox* ComboBox_TipoBusca() const { return m_combo; }

    QString Texto() const;
    int TipoBusca() const;

private:
    void Edit_BuscaOsTyping(const QString& texto);
    void ComboBox_TipoBuscaChange(int indice);

    QLineEdit* m_edit;
    QComboBox* m_combo;
    int m_indiceNumerico;
};
