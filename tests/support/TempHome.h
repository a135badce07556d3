#pragma once

#include "db/Tdm.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A throw-away data folder: TARVIK_HOME points at it while the object lives.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }
    QString databasePath() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

// A test with its own data folder and a data module created in it (the local file ready and open).
class LocalDbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TempHome home;
    std::unique_ptr<Tdm> module;
};
