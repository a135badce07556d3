// The same query interface on both databases: named parameters, typed binding, rows by name.
#include "db/Exception.h"
#include "db/MySqlConnection.h"
#include "db/NamedParams.h"
#include "db/SqliteConnection.h"
#include "support/MySqlTestDatabase.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fixed seed of 42 makes every run produce the same bytes, and drawing each byte from the
// generator means any value from 0 to 255, zero included, can appear in the blob.
QByteArray randomBytes(qsizetype size)
{
    // Qt::Uninitialized skips zero-filling, because the loop below writes every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator gen(42);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(gen.generate() & 0xff);
    return bytes;
}

// Runs the shared checks against whichever connection the test opened.
void checkRoundTrip(TDbConnection& conn, const QString& createSql)
{
    conn.exec(createSql);
    // The time is built in UTC and must come back equal from asDateTime, so the layer has to store
    // and return the same instant without shifting it by a local zone.
    const QDateTime when(QDate(2026, 3, 14), QTime(15, 9, 26), Qt::UTC);
    // 6 × 1024 × 1024 = 6,291,456 bytes, so the check covers a large value, not just short ones.
    const QByteArray blob = randomBytes(6 * 1024 * 1024);
    // The name holds quotes, LIKE wildcards, a semicolon and a DROP keyword, so it can only come
    // back unchanged if it is bound and not spliced into the text; nada gets an invalid QVariant,
    // which must be stored as NULL.
    conn.exec(QStringLiteral("INSERT INTO t (id, nome, valor, quando, dados, nada) "
                             "VALUES (:id, :nome, :valor, :quando, :dados, :nada)"),
              {{"id", 7}, {"nome", QStringLiteral("Ação 'aspas' %_ ; DROP")}, {"valor", 2.5},
               {"quando", when}, {"dados", blob}, {"nada", QVariant()}});

    // The bound names are written "ID" and "Nome" while the SQL uses :id and :nome, and the
    // columns are read as "ID" and "NOME", so matching by name must ignore case on both sides.
    const TMemTable t = conn.query(QStringLiteral("SELECT * FROM t WHERE id = :id AND nome = :nome"),
                                   {{"ID", 7}, {"Nome", QStringLiteral("Ação 'aspas' %_ ; DROP")}});
    ASSERT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t.asInteger(0, "ID"), 7);
    EXPECT_EQ(t.asString(0, "NOME"), QStringLiteral("Ação 'aspas' %_ ; DROP"));
    EXPECT_DOUBLE_EQ(t.asFloat(0, "valor"), 2.5);
    EXPECT_EQ(t.asDateTime(0, "quando"), when);
    EXPECT_TRUE(t.isNull(0, "nada"));
    const QByteArray back = t.asBytes(0, "dados");
    EXPECT_EQ(back.size(), blob.size());
    EXPECT_TRUE(back == blob) << "BLOB changed on its way through the database";

    // A name used twice carries the same value at both places.
    const TMemTable twice = conn.query(QStringLiteral("SELECT COUNT(*) AS n FROM t WHERE id = :x OR id + 1 = :x + 1"),
                                       {{"x", 7}});
    // Both places get 7, and only row 7 exists, so the count is 1.
    EXPECT_EQ(twice.asInteger(0, "n"), 1);

    // NULL binding of typed nulls.
    EXPECT_EQ(conn.exec(QStringLiteral("UPDATE t SET dados = :d, quando = :q WHERE id = 7"),
                        {{"d", NullBlob()}, {"q", NullDateTime()}}),
              1);
    // The update above must report 1 changed row, and the typed nulls must end up as real NULLs in
    // both columns.
    const TMemTable nulls = conn.query(QStringLiteral("SELECT dados, quando FROM t"));
    EXPECT_TRUE(nulls.isNull(0, "dados"));
    EXPECT_TRUE(nulls.isNull(0, "quando"));
}

} // namespace

TEST(NamedParams, RewritesOnlyRealParameters)
{
    // Only :a, :b_1 and :a lie outside string literals, quoted identifiers, backticks and
    // comments, so only they become ?; the time literal '12:30:00' must not be read as parameters.
    const PositionalSql p = ToPositionalSql(
        QStringLiteral("SELECT ':no', \"a:b\", `c:d` -- :comment\n, /* :x */ :a, :b_1, :a FROM t WHERE x = '12:30:00'"));
    // Names keep their order and repeat, so each ? gets its own value, even when one name is used
    // twice.
    EXPECT_EQ(p.names, (QStringList{"a", "b_1", "a"}));
    EXPECT_EQ(p.sql, QStringLiteral(
                         "SELECT ':no', \"a:b\", `c:d` -- :comment\n, /* :x */ ?, ?, ? FROM t WHERE x = '12:30:00'"));
}

TEST(SqliteConnection, RoundTripsEveryTypeByName)
{
    QTemporaryDir dir;
    // open() is not called, so the first statement in checkRoundTrip has to open the file.
    TSqliteConnection conn(dir.filePath("t.db"), TSqliteConnection::OpenMode::CreateUTF8);
    checkRoundTrip(conn, QStringLiteral("CREATE TABLE t (id INTEGER, nome TEXT, valor REAL, quando DATETIME, "
                                        "dados BLOB, nada TEXT)"));
    // Durable journaling on every open.
    EXPECT_EQ(conn.scalar("PRAGMA journal_mode").toString().toLower(), "wal");
    EXPECT_EQ(conn.scalar("PRAGMA synchronous").toInt(), 1);
    EXPECT_EQ(conn.scalar("PRAGMA foreign_keys").toInt(), 1);
    EXPECT_EQ(conn.scalar("PRAGMA cache_size").toInt(), 10000);
}

TEST(SqliteConnection, ErrorsCarryTheDatabaseMessage)
{
    QTemporaryDir dir;
    TSqliteConnection conn(dir.filePath("t.db"), TSqliteConnection::OpenMode::CreateUTF8);
    try {
        conn.exec("SELECT * FROM missing_table");
        FAIL() << "expected an error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("no such table: missing_table")) << e.what();
    }
    // :a has no value given, so the call must throw.
    EXPECT_THROW(conn.exec("SELECT :a"), EDatabaseError) << "a parameter without a value must not bind NULL silently";

    // The directory does not exist, and ReadWrite mode may not create the file, so open() must
    // fail.
    TSqliteConnection missing(dir.filePath("nope/t.db"), TSqliteConnection::OpenMode::ReadWrite);
    EXPECT_THROW(missing.open(), EDatabaseError);

    QFile junk(dir.filePath("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 8192 bytes of 'x' have no SQLite header, so the file is not a database.
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    TSqliteConnection corrupt(dir.filePath("junk.db"));
    try {
        corrupt.open();
        FAIL() << "a file that is not a database must not open";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("not a database")) << e.what();
    }
    // A failed open must not start, truncate or rewrite the file.
    EXPECT_EQ(junk.size(), 8192) << "the file must be left as it was";
}

// A text run again reuses its prepared statement: it must start afresh each time, whatever the
// last run left (an error halfway, other values, a table changed since, a reopened file).
TEST(SqliteConnection, AStatementRunAgainStartsAfresh)
{
    QTemporaryDir dir;
    TSqliteConnection conn(dir.filePath("t.db"), TSqliteConnection::OpenMode::CreateUTF8);
    conn.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, nome TEXT NOT NULL)");
    const QString inserir = QStringLiteral("INSERT INTO t (id, nome) VALUES (:id, :nome)");
    const QString ler = QStringLiteral("SELECT * FROM t WHERE id >= :desde ORDER BY id");
    conn.exec(inserir, {{"id", 1}, {"nome", "um"}});
    // Id 1 is already taken, so the primary key refuses the row.
    EXPECT_THROW(conn.exec(inserir, {{"id", 1}, {"nome", "repetido"}}), EDatabaseError);
    // nome is missing, so the reused statement must fail instead of taking "repetido" from the run
    // that failed before it.
    EXPECT_THROW(conn.exec(inserir, {{"id", 2}}), EDatabaseError) << "no value kept from the last run";
    conn.exec(inserir, {{"id", 2}, {"nome", "dois"}});

    // A read stopped by nothing but its end, then run with other values and after the table changed.
    EXPECT_EQ(conn.query(ler, {{"desde", 1}}).rowCount(), 2);
    EXPECT_EQ(conn.query(ler, {{"desde", 2}}).rowCount(), 1);
    // After the new column is added, the cached read must report extra, with its default 'x' on
    // row 1.
    conn.exec("ALTER TABLE t ADD COLUMN extra TEXT DEFAULT 'x'");
    const TMemTable depois = conn.query(ler, {{"desde", 1}});
    EXPECT_EQ(depois.rowCount(), 2);
    EXPECT_EQ(depois.asString(1, "extra"), "x");
    conn.exec("DROP TABLE t");
    // The table is gone, so the reused read must fail and not return stale rows.
    EXPECT_THROW(conn.query(ler, {{"desde", 1}}), EDatabaseError);

    // Many texts, more than are kept, then the first again; and the same after closing the file.
    conn.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, nome TEXT NOT NULL)");
    // Each id is written into the text, so this makes 200 different statements, with ids 0 to 199.
    for (int i = 0; i < 200; ++i)
        conn.exec(QStringLiteral("INSERT INTO t (id, nome) VALUES (%1, :nome)").arg(i), {{"nome", "n"}});
    // From id 190 the rows are 190 to 199, which is 10. After closing and reopening, from 195 the
    // rows are 195 to 199, which is 5.
    EXPECT_EQ(conn.query(ler, {{"desde", 190}}).rowCount(), 10);
    conn.close();
    conn.open();
    EXPECT_EQ(conn.query(ler, {{"desde", 195}}).rowCount(), 5);
}

TEST(MySqlConnection, RoundTripsEveryTypeByName)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    TMySqlConnection conn;
    conn.setSettings(db.adminSettings()); // the test makes a table of its own
    checkRoundTrip(conn, QStringLiteral("CREATE TABLE t (id INT, nome VARCHAR(200), valor DOUBLE, quando DATETIME, "
                                        "dados LONGBLOB, nada TEXT)"));
    // The session runs in UTC, which is why the DATETIME round trip in checkRoundTrip compares
    // equal.
    EXPECT_EQ(conn.scalar("SELECT @@session.time_zone").toString(), "+00:00");
}

TEST(MySqlConnection, OpensOnDemandAndReconnectsAfterTheServerDropsIt)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    TMySqlConnection conn;
    conn.setSettings(db.settings());
    // setSettings alone does not connect; the first statement opens the connection.
    EXPECT_FALSE(conn.isConnected());
    EXPECT_EQ(conn.scalar("SELECT 1 + 1").toInt(), 2);
    EXPECT_TRUE(conn.isConnected());

    const qlonglong id = conn.scalar("SELECT CONNECTION_ID()").toLongLong();
    // The server ends this connection from another session, so the next statement fails and the
    // connection is marked as closed.
    db.ExecDirect(QStringLiteral("KILL %1").arg(id));
    EXPECT_THROW(conn.scalar("SELECT 1"), EDatabaseError);
    EXPECT_FALSE(conn.isConnected());
    EXPECT_EQ(conn.scalar("SELECT 3").toInt(), 3) << "the next statement connects again";
}

TEST(MySqlConnection, WrongPasswordAndUnreachableServerFailWithTheirMessage)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    MySqlSettings s = db.settings();
    // The server's own "Access denied" text must reach EDatabaseError.message().
    s.password = QStringLiteral("wrong-password");
    TMySqlConnection conn;
    conn.setSettings(s);
    try {
        conn.scalar("SELECT 1");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains("Access denied")) << e.what();
    }

    s = db.settings();
    s.port = 1; // nothing listens there
    // The 2-second timeout limits the wait on a port where nothing listens.
    s.connectTimeoutSec = 2;
    conn.setSettings(s);
    EXPECT_THROW(conn.scalar("SELECT 1"), EDatabaseError);
    // A connect that failed must leave the connection marked as closed.
    EXPECT_FALSE(conn.isConnected());
}
