// Numbers handed out by the central database stay unique per company and table under concurrency.
#include "support/MySqlTestDatabase.h"

#include <QSet>
#include <gtest/gtest.h>
#include <thread>

TEST(ProximoSequencial, ConcurrentInsertsGetDistinctConsecutiveNumbers)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 40;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            TMySqlConnection conn;
            conn.setSettings(db.settings());
            for (int i = 0; i < kPerThread; ++i) {
                try {
                    for (int empresa : {1, 2})
                        conn.exec("INSERT INTO ordem_servico (id, empresa_id, ordem_uuid) VALUES "
                                  "(fn_proximo_sequencial(:empresa_id, 'ordem_servico'), :empresa_id, :uuid)",
                                  {{"empresa_id", empresa}, {"uuid", QStringLiteral("{%1-%2-%3}").arg(empresa).arg(t).arg(i)}});
                    conn.exec("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao) VALUES "
                              "(1, fn_proximo_sequencial(1, 'clientes'), :uuid, 'x')",
                              {{"uuid", QStringLiteral("{C-%1-%2}").arg(t).arg(i)}});
                } catch (const std::exception&) {
                    ++failures;
                }
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);

    constexpr int kTotal = kThreads * kPerThread;
    for (const auto& [table, empresa] : std::vector<std::pair<QString, int>>{
             {"ordem_servico", 1}, {"ordem_servico", 2}, {"clientes", 1}}) {
        const QString idColumn = table == "clientes" ? "cliente_id" : "id";
        const TMemTable t = db.admin().query(
            QStringLiteral("SELECT COUNT(*) AS n, COUNT(DISTINCT %1) AS d, MIN(%1) AS lo, MAX(%1) AS hi FROM %2 "
                           "WHERE empresa_id = :e").arg(idColumn, table),
            {{"e", empresa}});
        EXPECT_EQ(t.asInteger(0, "n"), kTotal) << table.toStdString();
        EXPECT_EQ(t.asInteger(0, "d"), kTotal) << table.toStdString();
        EXPECT_EQ(t.asInteger(0, "lo"), 1) << table.toStdString();
        EXPECT_EQ(t.asInteger(0, "hi"), kTotal) << table.toStdString();
    }
}
