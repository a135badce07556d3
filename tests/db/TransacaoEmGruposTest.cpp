#include "db/SqliteConnection.h"
#include "db/TransacaoEmGrupos.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

// Groups of two: a failure at the fifth write keeps the two groups committed before it, undoes the
// group in progress, and a refused statement inside a group spoils nothing else.
TEST(TransacaoEmGrupos, AFailureUndoesOnlyTheGroupInProgress)
{
    QTemporaryDir dir;
    TSqliteConnection conn(dir.filePath("t.db"), TSqliteConnection::OpenMode::CreateUTF8);
    conn.open();
    conn.exec(QStringLiteral("CREATE TABLE t (n INTEGER PRIMARY KEY CHECK (n <> 3))"));
    try {
        TTransacaoEmGrupos grupos(conn, 2);
        for (int n = 1; n <= 6; ++n) {
            grupos.Proxima();
            if (n == 6)
                throw std::runtime_error("a run cut here");
            try {
                conn.exec(QStringLiteral("INSERT INTO t (n) VALUES (:n)"), {{QStringLiteral("n"), n}});
            } catch (const std::exception&) {
                EXPECT_EQ(n, 3); // refused alone
            }
        }
        grupos.Confirmar();
        FAIL() << "the run was not cut";
    } catch (const std::runtime_error&) {
    }
    const TMemTable t = conn.query(QStringLiteral("SELECT n FROM t ORDER BY n"));
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.asInteger(0, QStringLiteral("n")), 1);
    EXPECT_EQ(t.asInteger(1, QStringLiteral("n")), 2);
    EXPECT_EQ(t.asInteger(2, QStringLiteral("n")), 4);

    // The connection is free again: a statement outside any group commits on its own.
    conn.exec(QStringLiteral("INSERT INTO t (n) VALUES (7)"));
    TSqliteConnection outra(dir.filePath("t.db"));
    outra.open();
    EXPECT_EQ(outra.scalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 4);
}
