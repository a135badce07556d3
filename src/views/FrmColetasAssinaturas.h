#pragma once

#include "ui/TvkForm.h"

#include <QImage>
#include <QList>

class QLabel;
class QPainter;
class TTvkImage;

// Makes the signature screens' artwork available (the resources live in a static library).
void InitAssinaturasResources();

// Position of a recorded pointer point, in the drawing area's coordinates.
struct TPosicaoCursor {
    float X = 0;
    float Y = 0;
};

// One recorded pointer position of a signature.
struct TAssinatura {
    TPosicaoCursor PosicaoCursor;
    // 0 = first point of a stroke; 1 = continuation (drawn from the previous point); 2 = end (pointer released).
    quint8 PosState = 0;
};
static_assert(sizeof(TAssinatura) == 12);

// The signature pad: a white area on which the signer draws with finger or mouse. The strokes are
// kept as a list of points and painted dark blue; OK hands back the drawing as a bitmap
// (Assinatura) and closes with 1 (OK); the back arrow closes with 2 (Cancel). Opened by the
// signature overview, which sets the title for the signer.
class TFrmColetasAssinaturas : public TTvkForm {
    Q_OBJECT
public:
    explicit TFrmColetasAssinaturas(QWidget* parent = nullptr);

    // The drawing handed back by OK: the area as shown, white with the strokes, at its on-screen size.
    QImage Assinatura() const { return FAssinatura; }
    void setAssinatura(const QImage& Value) { FAssinatura = Value.copy(); }

    QLabel* lblTitle() const { return FlblTitle; }
    // The points recorded so far, in order.
    const QList<TAssinatura>& Pontos() const { return Assina; }

    // Records a point (X, Y) of the given state: the first point of the list always starts a
    // stroke, and a continuation point nearer than 0.8 to the last point is dropped.
    void AdicionarPonto(float X, float Y, quint8 State);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Escape does what the back arrow does.
    void EscapePressed() override { btn_voltarClick(); }

private:
    void rect_assinaturaMouseMove(const QPointF& Posicao);
    void rect_assinaturaMouseUp(const QPointF& Posicao);
    void rect_assinaturaPaint(QPainter& Canvas) const;
    void btn_clearClick();
    void btn_okClick();
    void btn_voltarClick();
    // Something is painted on the pad (two points at least), as OK requires.
    bool TemDesenho() const { return Assina.size() >= 2; }

    QList<TAssinatura> Assina;
    QImage FAssinatura;
    bool botao = false;

    QWidget* Layout2;
    QWidget* rect_assinatura;
    QLabel* FlblTitle;
    TTvkImage* img_voltar;
    TTvkImage* img_clear;
    TTvkImage* img_ok;
};
