#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QLabel;
class TTvkRectangle;

// The program's one loading overlay: a coloured backdrop over the active form that takes every
// press, a spinning arc and a status line. Any thread may show it, change its text and hide it;
// the work is done on the UI thread while the caller waits.
class TLoading {
public:
    static TLoading* GetInstance();

    // Shows the overlay when it is not shown (fading it in once) and sets its status text.
    // Raises "Loading não pode ser mostrado por que o Formulário dono não foi definido" when
    // no form is active and no overlay exists.
    static void MsgSync(const QString& MsgTexto);
    // Fades the overlay out behind the form's controls and forgets it. Never fails.
    static void Hide();

    // The overlay being shown, or none. For tests and for screens that need to know.
    static TTvkRectangle* Backdrop();
    static QLabel* Status();

    // Colours for the next overlay; the backdrop colour also applies to a shown one at its next MsgSync.
    QRgb CorArc() const { return FCorArc; }
    void setCorArc(QRgb cor) { FCorArc = cor; }
    QRgb CorBackground() const { return FCorBackground; }
    void setCorBackground(QRgb cor) { FCorBackground = cor; }
    QRgb CorText() const { return FCorText; }
    void setCorText(QRgb cor) { FCorText = cor; }
    QImage ImgLoading() const { return FImgLoading; }
    void setImgLoading(const QImage& img) { FImgLoading = img; }

private:
    TLoading() = default;

    static void Show();
    static void Build();

    QRgb FCorArc = 0xFFFFFFFF;
    QRgb FCorBackground = 0xFF00A8F3;
    QRgb FCorText = 0xFFFFFFFF;
    QImage FImgLoading;
};
