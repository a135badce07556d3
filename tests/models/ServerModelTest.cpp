// The central server's clock.
#include "models/ServerModel.h"

#include "EmpresaTestSupport.h"

using namespace empresa_test;

class ServerModelTest : public DispositivoComServidorTest {};

// The clock is fixed on the server, and the value read back must equal it as a UTC time, with no
// local offset applied.
TEST_F(ServerModelTest, ReadsTheServersCurrentTimestamp)
{
    FixarRelogioServidor(QStringLiteral("2031-04-05 06:07:08"));
    QDateTime DataHoraServer;
    ASSERT_TRUE(TServerModel::GetDataHoraServer(DataHoraServer));
    EXPECT_EQ(DataHoraServer, QDateTime(QDate(2031, 4, 5), QTime(6, 7, 8), Qt::UTC));
    EXPECT_EQ(DataHoraServer.timeSpec(), Qt::UTC);
}

TEST_F(ServerModelTest, UnreachableServerGivesFalseAndTheZeroDateTime)
{
    TornarServidorInalcancavel();
    // Starting from a non-zero value, the check below proves that a failure overwrites the output
    // with ZeroDateTime instead of leaving it as it was.
    QDateTime DataHoraServer = QDateTime(QDate(2025, 5, 6), QTime(7, 8, 9), Qt::UTC);
    EXPECT_FALSE(TServerModel::GetDataHoraServer(DataHoraServer));
    EXPECT_EQ(DataHoraServer, ZeroDateTime());
}
