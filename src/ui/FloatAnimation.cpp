/*
 * Drives a number from the start value to the stop value. Start waits out an optional delay timer,
 * then begin runs a QVariantAnimation over 0..1. apply eases each frame's progress, maps it onto
 * the range and hands it to the setter. One-shot timings are scaled by the environment factor;
 * looping ones are not.
 */
#include "ui/FloatAnimation.h"

#include "common/Pausa.h"

#include <cmath>

double AnimationScale()
{
    return ScaleFromEnvironment("TARVIK_ANIMATION_SCALE");
}

TFloatAnimation::TFloatAnimation(QObject* parent, Setter setter)
    : QObject(parent), m_apply(std::move(setter))
{
    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { apply(v.toDouble()); });
    connect(&m_animation, &QVariantAnimation::finished, this, &TFloatAnimation::Finished);
    m_delayTimer.setSingleShot(true);
    connect(&m_delayTimer, &QTimer::timeout, this, &TFloatAnimation::begin);
}

void TFloatAnimation::setRange(double startValue, double stopValue)
{
    m_start = startValue;
    m_stop = stopValue;
}

void TFloatAnimation::Start()
{
    Stop();
    const double scale = m_loop ? 1.0 : AnimationScale();
    // With scale 0.5, a 300 ms delay becomes 150 ms; a scaled delay of 0 skips the timer and
    // begins at once.
    const int delay = int(std::lround(m_delay * scale));
    if (delay > 0)
        m_delayTimer.start(delay);
    else
        begin();
}

void TFloatAnimation::Stop()
{
    m_delayTimer.stop();
    m_animation.stop();
}

bool TFloatAnimation::Running() const
{
    return m_delayTimer.isActive() || m_animation.state() == QAbstractAnimation::Running;
}

void TFloatAnimation::begin()
{
    const double scale = m_loop ? 1.0 : AnimationScale();
    // Auto-reverse doubles the run: 200 ms forward and back lasts 400 ms.
    const int duration = int(std::lround(m_duration * scale)) * (m_autoReverse ? 2 : 1);
    m_animation.setLoopCount(m_loop ? -1 : 1);
    if (duration <= 0) {
        // Qt would not emit a single frame: land on the end value at once.
        apply(1.0);
        emit Finished();
        return;
    }
    m_animation.setDuration(duration);
    // Sets the start value before the first frame arrives.
    apply(0.0);
    m_animation.start();
}

void TFloatAnimation::apply(double progress)
{
    // Auto-reverse runs the curve forward over the first half and backward over the second.
    double local = progress;
    if (m_autoReverse)
        local = progress < 0.5 ? progress * 2 : (1 - progress) * 2;
    m_apply(m_start + (m_stop - m_start) * m_curve.valueForProgress(local));
}
