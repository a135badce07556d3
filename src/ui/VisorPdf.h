#pragma once

#include <QWidget>

class QPdfDocument;
class QPdfView;
class TTvkButton;

// A PDF to be read on a phone's width: it opens fitted to the width and grows or shrinks with the
// +/− buttons, Ctrl+wheel or a pinch (about the fingers or the pointer); the fit button goes back
// to the width. The buttons float over the page's lower right corner, large enough for a thumb.
class TVisorPdf : public QWidget {
    Q_OBJECT
public:
    explicit TVisorPdf(QPdfDocument* Documento, QWidget* parent = nullptr);

    QPdfView* Vista() const { return m_vista; }
    // The pages' scale now (1 = their size in print), fitted or not.
    qreal Zoom() const;
    bool AjustadoALargura() const;

    void Ampliar();
    void Reduzir();
    void AjustarALargura();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Scales the pages to Zoom() × Fator, keeping the point Ancora of the viewport where it is.
    void Escalar(qreal Fator, QPointF Ancora);
    qreal ZoomAjustado() const;
    void AtualizarBotoes();

    QPdfView* m_vista;
    QWidget* m_botoes;
    TTvkButton* m_mais;
    TTvkButton* m_menos;
    TTvkButton* m_ajustar;
};
