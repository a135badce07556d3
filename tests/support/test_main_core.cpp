#include <QCoreApplication>
#include <QThreadPool>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int resultado = RUN_ALL_TESTS();
    // No worker thread may be ending while the leak check stops the process's threads at exit.
    QThreadPool::globalInstance()->waitForDone();
    return resultado;
}
