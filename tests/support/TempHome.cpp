/*
 * TempHome points TARVIK_HOME at a fresh temporary folder and puts the previous value back on
 * destruction. LocalDbTest creates a data module in that folder for each test and publishes it
 * through the global dm. Because home is a member, TARVIK_HOME already points at the folder when
 * SetUp builds the module.
 */
#include "support/TempHome.h"

#include "db/AppPaths.h"

TempHome::TempHome()
{
    m_hadPrevious = qEnvironmentVariableIsSet("TARVIK_HOME");
    m_previous = qgetenv("TARVIK_HOME");
    qputenv("TARVIK_HOME", m_dir.path().toUtf8());
}

TempHome::~TempHome()
{
    if (m_hadPrevious)
        qputenv("TARVIK_HOME", m_previous);
    else
        qunsetenv("TARVIK_HOME");
}

QString TempHome::databasePath() const
{
    return AppPaths::DatabasePath();
}

void LocalDbTest::SetUp()
{
    module = std::make_unique<Tdm>();
    dm = module.get();
    // A failed assertion returns from SetUp and fails the test.
    ASSERT_TRUE(dm->conexao.isConnected());
}

void LocalDbTest::TearDown()
{
    // dm is cleared before the module is destroyed, so it never points at a freed module.
    dm = nullptr;
    module.reset();
}
