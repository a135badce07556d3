#pragma once

#include <QAbstractButton>

// The screens' four button looks: a filled box with corner radius 10 and white text.
enum class TButtonStyle {
    BotaoVerde,    // FF119B57
    BotaoAzul,     // FF1B4092
    BotaoVermelho, // FFDC3545
    BotaoCinza     // FFCDCDCD
};

QRgb ButtonFill(TButtonStyle style);

// A flat touch button in one of the four looks; its text turns FFE5E5E5 while pressed and the
// whole button fades while disabled.
class TTvkButton : public QAbstractButton {
    Q_OBJECT
public:
    TTvkButton(const QString& text, TButtonStyle style, QWidget* parent = nullptr);

    void setButtonStyle(TButtonStyle style);
    TButtonStyle buttonStyle() const { return m_style; }
    // The text's colour while not pressed; white unless a screen says otherwise.
    void setTextColor(QRgb color);
    QRgb textColor() const { return m_textColor; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TButtonStyle m_style;
    QRgb m_textColor = 0xFFFFFFFF;
};
