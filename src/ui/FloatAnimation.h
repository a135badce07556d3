#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QTimer>
#include <QVariantAnimation>

#include <functional>

// Durations and delays of one-shot animations are multiplied by TARVIK_ANIMATION_SCALE (default 1;
// 0 makes them finish as soon as they start). Looping animations keep their pace: they never hold
// anything up.
double AnimationScale();

// A number animated from StartValue to StopValue and handed to a setter at every frame: opacity,
// a size, a rotation. Optional delay before it starts, looping and auto-reverse.
class TFloatAnimation : public QObject {
    Q_OBJECT
public:
    using Setter = std::function<void(double)>;

    TFloatAnimation(QObject* parent, Setter setter);

    void setRange(double startValue, double stopValue);
    void setDuration(int ms) { m_duration = ms; }
    void setDelay(int ms) { m_delay = ms; }
    void setEasing(const QEasingCurve& curve) { m_curve = curve; }
    void setLoop(bool loop) { m_loop = loop; }
    void setAutoReverse(bool autoReverse) { m_autoReverse = autoReverse; }

    double startValue() const { return m_start; }
    double stopValue() const { return m_stop; }

    // Restarts from the beginning (after the delay) when already running.
    void Start();
    // Stops where it is, without Finished.
    void Stop();
    bool Running() const;

signals:
    void Finished();

private:
    void begin();
    void apply(double progress);

    Setter m_apply;
    QVariantAnimation m_animation;
    QTimer m_delayTimer;
    QEasingCurve m_curve{QEasingCurve::Linear};
    double m_start = 0;
    double m_stop = 1;
    int m_duration = 200;
    int m_delay = 0;
    bool m_loop = false;
    bool m_autoReverse = false;
};
