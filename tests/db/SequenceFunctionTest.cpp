// Numbers handed out by the central database stay unique per company and table under concurrency.
// Devices send number 0; the server numbers the row in the company of the device's account.
#include "support/MySqlTestDatabase.h"

#include <QSet>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

TEST(ProximoSequencial, ConcurrentInsertsGetDistinctConsecutiveNumbers)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    const MySqlSettings empresa2 = db.NewDeviceAccount(2);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 40;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            TMySqlConnection conexoes[2];
            conexoes[0].setSettings(db.settings());
            conexoes[1].setSettings(empresa2);
            for (int i = 0; i < kPerThread; ++i) {
                try {
                    for (int empresa : {1, 2})
                        conexoes[empresa - 1].exec(
                            "INSERT INTO ordem_servico (id, empresa_id, ordem_uuid) VALUES (0, :empresa_id, :uuid)",
                            {{"empresa_id", empresa}, {"uuid", QStringLiteral("{%1-%2-%3}").arg(empresa).arg(t).arg(i)}});
                    conexoes[0].exec("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao) VALUES "
                                     "(1, 0, :uuid, 'x')",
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

namespace {

// Waits until some transaction on the server waits for a lock. The server refreshes its list of
// transactions only when it was not read for 0.1 s, hence the slower pace.
bool AlguemEsperaBloqueio(TMySqlConnection& admin)
{
    for (int i = 0; i < 100; ++i) {
        if (admin.scalar("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT'").toInt() >
            0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// A device's statements on a thread of their own, each on the device's connection; the last one's
// count of rows, or the error that stopped them.
struct TDispositivo {
    std::atomic<qint64> Resultado{-1};
    QString Erro;
    std::thread Linha;

    TDispositivo(const MySqlSettings& Config, QStringList Comandos)
        : Linha([this, Config, Comandos] {
              TMySqlConnection conn;
              conn.setSettings(Config);
              try {
                  for (const QString& comando : Comandos)
                      Resultado = conn.exec(comando);
              } catch (const std::exception& e) {
                  Erro = QString::fromUtf8(e.what());
              }
          })
    {
    }
    ~TDispositivo()
    {
        if (Linha.joinable())
            Linha.join();
    }
};

} // namespace

// On a cluster (Galera) or under contention the numbering can be refused as a deadlock; the device's
// statement, its own transaction, is simply run once more.
TEST(ProximoSequencial, AnInsertRolledBackForADeadlockIsRunOnceMore)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    const qlonglong deadlocksAntes =
        db.admin().query("SHOW GLOBAL STATUS LIKE 'Innodb_deadlocks'").asString(0, "Value").toLongLong();

    // The back office's open transaction: heavy with rows, so the server picks the device's statement
    // as the victim, and holding the order the device is about to send.
    MySqlDirectSession escritorio(db.adminSettings());
    escritorio.Exec("START TRANSACTION");
    escritorio.Exec("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid) "
                          "SELECT 9, seq, CONCAT('{P', seq, '}') FROM seq_1_to_2000");
    escritorio.Exec("INSERT INTO ordem_servico (empresa_id, id, ordem_uuid) VALUES (2, 1, '{DISPUTADA}')");

    TDispositivo dispositivo(db.settings(),
                             {"INSERT INTO ordem_servico (id, empresa_id, ordem_uuid, descricao) VALUES "
                              "(0, 1, '{DISPUTADA}', 'do dispositivo') "
                              "ON DUPLICATE KEY UPDATE descricao = VALUES(descricao)"});
    // The device holds the counter and waits for the order; the back office now wants the counter.
    const bool esperando = AlguemEsperaBloqueio(db.admin());
    if (esperando)
        escritorio.Exec(
            "UPDATE sequenciais SET ultimo = ultimo WHERE empresa_id = 1 AND tabela = 'ordem_servico'");
    AlguemEsperaBloqueio(db.admin()); // the repeated statement, waiting for the back office to finish
    escritorio.Exec("ROLLBACK");
    dispositivo.Linha.join();

    ASSERT_TRUE(esperando);
    EXPECT_TRUE(dispositivo.Erro.isEmpty()) << dispositivo.Erro.toStdString();
    EXPECT_EQ(dispositivo.Resultado.load(), 1);
    EXPECT_EQ(db.admin().query("SHOW GLOBAL STATUS LIKE 'Innodb_deadlocks'").asString(0, "Value").toLongLong(),
              deadlocksAntes + 1)
        << "the server did roll the device's statement back once";
    const TMemTable ordem = db.admin().query("SELECT id, empresa_id, descricao FROM ordem_servico");
    ASSERT_EQ(ordem.rowCount(), 1);
    EXPECT_EQ(ordem.asInteger(0, "id"), 1);
    EXPECT_EQ(ordem.asInteger(0, "empresa_id"), 1);
    EXPECT_EQ(ordem.asString(0, "descricao"), "do dispositivo");
}

// Under a morning rush a statement can wait for the company's counter past the server's lock time;
// the device runs it again instead of showing the error.
TEST(ProximoSequencial, AnInsertThatWaitedTooLongForTheCounterIsRunAgain)
{
    REQUIRE_MYSQL();
    MySqlTestDatabase db;
    MySqlDirectSession escritorio(db.adminSettings());
    escritorio.Exec("INSERT INTO sequenciais (empresa_id, tabela, ultimo) VALUES (1, 'ordem_servico', 0)");
    escritorio.Exec("START TRANSACTION");
    escritorio.Exec("UPDATE sequenciais SET ultimo = ultimo WHERE empresa_id = 1 AND tabela = 'ordem_servico'");

    TDispositivo dispositivo(db.settings(),
                             {"SET SESSION innodb_lock_wait_timeout = 1",
                              "INSERT INTO ordem_servico (id, empresa_id, ordem_uuid, descricao) VALUES "
                              "(0, 1, '{ESPERA}', 'do dispositivo')"});
    const bool esperou = AlguemEsperaBloqueio(db.admin());
    // Past the device's first wait: its statement timed out once at least.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    escritorio.Exec("COMMIT");
    dispositivo.Linha.join();

    ASSERT_TRUE(esperou);
    EXPECT_TRUE(dispositivo.Erro.isEmpty()) << dispositivo.Erro.toStdString();
    EXPECT_EQ(dispositivo.Resultado.load(), 1);
    EXPECT_EQ(db.admin().scalar("SELECT id FROM ordem_servico WHERE ordem_uuid = '{ESPERA}'").toInt(), 1);
}
