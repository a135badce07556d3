#pragma once

#include "models/ChecklistOrdemModel.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class TTvkButton;

// One question's answer, sized for a finger: one tap on "Sim", "Não" or "N/A", one button per option
// of a list, a line for text, number and date (dd/MM/aaaa, a calendar day), a button for a photo.
// Holds the answer in its stored form; a read-only editor shows it without taking changes.
class TEditorResposta : public QWidget {
    Q_OBJECT
public:
    TEditorResposta(const TPerguntaOrdem& Pergunta, bool SomenteLeitura, QWidget* parent = nullptr);

    QString Resposta() const { return FResposta; }
    // Photo: the picture chosen for this answer, stored when the screen saves (the answer then becomes
    // the attachment's UUID); shows "Foto escolhida".
    void setFotoEscolhida(const QString& Descricao);
    // Whether the text typed into a number or date line is one the answer can keep.
    bool Valida() const;

signals:
    void Alterada();
    // Photo: the technician asks to choose a picture.
    void FotoPedida();

private:
    void CriarBotoes(const QStringList& Textos, const QStringList& Valores);
    void CriarLinha();
    void CriarFoto();
    void Escolher(const QString& Valor);
    void MarcarBotoes();
    void LinhaEditada(const QString& Texto);

    TPerguntaOrdem FPergunta;
    bool FSomenteLeitura;
    QString FResposta;
    QList<TTvkButton*> FBotoes;
    QStringList FValores;
    QLineEdit* FLinha = nullptr;
    QLabel* FSituacaoFoto = nullptr;
};
