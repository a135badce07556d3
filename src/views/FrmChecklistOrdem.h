#pragma once

#include "models/ChecklistOrdemModel.h"
#include "ui/TvkForm.h"
#include "views/ContextoLogin.h"

#include <QByteArray>
#include <QList>

class QLabel;
class TCardScrollBox;
class TEditorResposta;
class TTvkButton;
class TTvkRectangle;

// An order's checklist: one card per item of its template, answered with large touch targets, "7 de
// 12 respondidas" on top, required items marked. An order without a template offers the company's
// active ones. Answers are kept on "Salvar"; leaving with answers not saved asks before discarding
// them. A concluded or cancelled order's checklist is only shown.
class TFrmChecklistOrdem : public TTvkForm, public TContextoLogin {
    Q_OBJECT
public:
    explicit TFrmChecklistOrdem(QWidget* parent = nullptr);

    // Loads the order's checklist. Destacar: after a refused conclusion, the unanswered required items
    // are highlighted and the list starts at item DestacarItem.
    void Abrir(const QString& OrdemUUID, const QString& Status, bool Destacar = false, int DestacarItem = 0);
    bool TemAlteracoes() const;

protected:
    void EscapePressed() override { Voltar(); }

private:
    struct TCartao {
        TPerguntaOrdem Pergunta;
        TEditorResposta* Editor = nullptr;
        TTvkRectangle* Fundo = nullptr;
        QByteArray Foto; // a photo chosen and not saved yet
    };

    void Carregar();
    void MostrarModelos();
    void AdicionarCartao(const TPerguntaOrdem& Pergunta, int Numero);
    void AtualizarProgresso();
    void EscolherFoto(int Indice);
    void Salvar();
    void Voltar();

    QString FOrdemUUID;
    bool FEncerrada = false;
    bool FDestacar = false;
    int FDestacarItem = 0;
    QList<TCartao> FCartoes;
    QLabel* FModelo;
    QLabel* FProgresso;
    TCardScrollBox* FLista;
    TTvkButton* FSalvar;
};
