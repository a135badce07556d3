// The fixed pauses follow TARVIK_PAUSE_SCALE; a bad value leaves them at their full length.
#include "common/Pausa.h"

#include <QByteArray>
#include <QtGlobal>

#include <limits>
#include <gtest/gtest.h>

namespace {

class PauseScaleGuard {
public:
    PauseScaleGuard() : m_had(qEnvironmentVariableIsSet("TARVIK_PAUSE_SCALE")), m_value(qgetenv("TARVIK_PAUSE_SCALE")) {}
    ~PauseScaleGuard()
    {
        if (m_had)
            qputenv("TARVIK_PAUSE_SCALE", m_value);
        else
            qunsetenv("TARVIK_PAUSE_SCALE");
    }

private:
    bool m_had;
    QByteArray m_value;
};

struct ScaleCase {
    const char* value; // nullptr: variable unset
    int ms;
    int expected;
};

} // namespace

TEST(Pausa, ScaledByTheEnvironment)
{
    const PauseScaleGuard guard;
    const ScaleCase cases[] = {
        {nullptr, 500, 500}, {"1", 500, 500},     {"0", 500, 0},     {"0.5", 500, 250},
        {"2", 1000, 2000},   {" 0.01 ", 500, 5},  {"abc", 500, 500}, {"-1", 500, 500},
        {"", 500, 500},      {"inf", 500, 500},   {"1", 0, 0},       {"1", -20, 0},
        {"1e9", 1000000, std::numeric_limits<int>::max()},
    };
    for (const ScaleCase& c : cases) {
        if (c.value)
            qputenv("TARVIK_PAUSE_SCALE", c.value);
        else
            qunsetenv("TARVIK_PAUSE_SCALE");
        EXPECT_EQ(ScaledPauseMs(c.ms), c.expected) << "scale " << (c.value ? c.value : "(unset)") << ", " << c.ms << " ms";
    }
}

TEST(Pausa, ScaleZeroDoesNotSleep)
{
    const PauseScaleGuard guard;
    qputenv("TARVIK_PAUSE_SCALE", "0");
    // An hour's pause returns at once; were it honoured, the test run would be stopped for it.
    Pausa(3600 * 1000);
    SUCCEED();
}
