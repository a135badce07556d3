// The device's single configuration row: binding, remembered login and synchronisation marks.
#include "controllers/ConfigLocalController.h"
#include "models/ConfigLocalModel.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

class ConfigLocalTest : public LocalDbTest {};

TEST_F(ConfigLocalTest, BindingResetsEveryMarkToZero)
{
    // Binding company 7 with its CNPJ must leave each of the five sync keys at ZeroDateTime, so a
    // freshly bound device reads as never synchronised.
    ASSERT_TRUE(TConfigLocalModel::InserirOuAtualizar(7, "11222333000181"));
    for (const char* key : {"clientes", "funcionario", "ordens", "agendas", "produto_servico"})
        EXPECT_EQ(TConfigLocalModel::ObterUltimaSync(key), ZeroDateTime()) << key;

    // A non-zero mark is written first so the rebind below has something to reset; without it the
    // final check would pass even if rebinding kept the marks.
    const QDateTime mark(QDate(2026, 5, 1), QTime(8, 30, 0), Qt::UTC);
    // The controller's AtualizarSync writes the same column the model's ObterUltimaSync reads, so
    // controller and model share one storage.
    EXPECT_TRUE(TConfigLocalController::AtualizarSync("ordens", mark));
    // Binding the same company again keeps one row and resets the marks.
    ASSERT_TRUE(TConfigLocalModel::InserirOuAtualizar(7, "11222333000181"));
    // Counting rows catches a rebind that inserts a second row instead of updating the existing
    // one.
    EXPECT_EQ(dm->conexao.scalar("SELECT COUNT(*) FROM config_local").toInt(), 1);
    EXPECT_EQ(TConfigLocalModel::ObterUltimaSync("ordens"), ZeroDateTime());
}

TEST_F(ConfigLocalTest, MarksAreAddressedByKeyWithoutRegardToCase)
{
    ASSERT_TRUE(TConfigLocalModel::InserirOuAtualizar(1, "11222333000181"));
    // Each case writes with one spelling of a key, reads with another spelling, and names the
    // column the key lands in; the column names differ from the keys in case and wording ("ordens"
    // is stored in lastMod_ordem_servico).
    struct Case {
        const char* writeKey;
        const char* readKey;
        const char* column;
    };
    const Case cases[] = {
        {"Clientes", "clientes", "lastMod_Clientes"},
        {"FUNCIONARIO", "funcionario", "lastMod_funcionario"},
        {"ordens", "Ordens", "lastMod_ordem_servico"},
        {"agendas", "AGENDAS", "lastMod_Agendas"},
        {"Produto_Servico", "produto_servico", "LastMod_ProdutoServico"},
    };
    // The minute rises by one per case, so each case writes a distinct mark and a read cannot pass
    // on the value left by the case before.
    int minute = 0;
    for (const Case& c : cases) {
        const QDateTime mark(QDate(2026, 1, 2), QTime(3, ++minute, 5), Qt::UTC);
        EXPECT_TRUE(TConfigLocalModel::AtualizarUltimaSync(c.writeKey, mark)) << c.writeKey;
        EXPECT_EQ(TConfigLocalController::ObterSync(c.readKey), mark) << c.readKey;
        // Reading the column straight from SQL checks the stored text equals DateTimeToSql of the
        // mark, not just that the model round-trips its own format.
        EXPECT_EQ(dm->conexao.scalar(QStringLiteral("SELECT %1 FROM config_local").arg(c.column)).toString(),
                  DateTimeToSql(mark));
    }

    // Snapshot of one existing mark, to show that a write with an unknown key leaves the other
    // columns untouched.
    const QString before = dm->conexao.query("SELECT * FROM config_local").asString(0, "lastMod_Clientes");
    // "pedidos" maps to no column: the write reports false and a read falls back to ZeroDateTime
    // instead of failing.
    EXPECT_FALSE(TConfigLocalModel::AtualizarUltimaSync("pedidos", QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(TConfigLocalModel::ObterUltimaSync("pedidos"), ZeroDateTime());
    EXPECT_EQ(dm->conexao.query("SELECT * FROM config_local").asString(0, "lastMod_Clientes"), before);
}

TEST_F(ConfigLocalTest, WithoutARowNothingIsReadOrStored)
{
    EXPECT_EQ(TConfigLocalModel::ObterUltimaSync("clientes"), ZeroDateTime());
    // The outputs start non-empty so the test can see ObterLembreteLogin clears them even when it
    // returns false.
    QString email = "x";
    bool lembrar = true;
    LembreteLogin::TLembrete lembrete{"t", "s"};
    EXPECT_FALSE(TConfigLocalModel::ObterLembreteLogin(email, lembrar, lembrete));
    EXPECT_TRUE(email.isEmpty());
    EXPECT_TRUE(lembrete.Token.isEmpty() && lembrete.Selo.isEmpty());
    EXPECT_FALSE(lembrar);
    // The update reports success although no row exists; the count below shows it creates no row.
    EXPECT_TRUE(TConfigLocalModel::AtualizarLembreteLogin(true, "a@b.c", "{F1}"));
    EXPECT_EQ(dm->conexao.scalar("SELECT COUNT(*) FROM config_local").toInt(), 0);
}

TEST_F(ConfigLocalTest, RememberedLoginKeepsAFreshTokenOnlyWhenAskedTo)
{
    ASSERT_TRUE(TConfigLocalModel::InserirOuAtualizar(1, "11222333000181"));
    QString email;
    bool lembrar = false, senhaLembrada = false;

    // With remember set to true a token is generated and stored alongside the e-mail and the flag.
    EXPECT_TRUE(TConfigLocalController::SalvarLoginLembrado(true, "tecnico@tarvik.com.br", "{F1}"));
    ASSERT_TRUE(TConfigLocalController::ObterLoginLembrado(email, lembrar, senhaLembrada));
    EXPECT_EQ(email, "tecnico@tarvik.com.br");
    EXPECT_TRUE(lembrar);
    EXPECT_TRUE(senhaLembrada);
    const QString primeiro = dm->conexao.scalar("SELECT Token_Lembrete FROM config_local").toString();
    // The token is kept as Base64 text; decoding it must give 32 bytes.
    EXPECT_EQ(QByteArray::fromBase64(primeiro.toLatin1()).size(), 32) << "32 random bytes";
    // Saving the same login again must replace the token, so the stored value differs from the
    // first one.
    EXPECT_TRUE(TConfigLocalController::SalvarLoginLembrado(true, "tecnico@tarvik.com.br", "{F1}"));
    EXPECT_NE(dm->conexao.scalar("SELECT Token_Lembrete FROM config_local").toString(), primeiro)
        << "each remembered login gets a new token";

    // Not asked to remember: the e-mail stays, the token goes.
    EXPECT_TRUE(TConfigLocalController::SalvarLoginLembrado(false, "tecnico@tarvik.com.br", "{F1}"));
    ASSERT_TRUE(TConfigLocalController::ObterLoginLembrado(email, lembrar, senhaLembrada));
    EXPECT_EQ(email, "tecnico@tarvik.com.br");
    EXPECT_FALSE(lembrar);
    EXPECT_FALSE(senhaLembrada);
    // COALESCE makes both NULL and empty text count as a cleared token.
    EXPECT_EQ(dm->conexao.scalar("SELECT COALESCE(Token_Lembrete, '') FROM config_local").toString(), "");

    // Only an upper-case "S" means remembered.
    EXPECT_TRUE(TConfigLocalController::SalvarLoginLembrado(true, "tecnico@tarvik.com.br", "{F1}"));
    // LembSenha is overwritten with a lower-case 's' behind the model's back; the read treats only
    // upper-case "S" as remembered, so both flags come back false although a token was just
    // stored.
    dm->conexao.exec("UPDATE config_local SET LembSenha = 's'");
    ASSERT_TRUE(TConfigLocalController::ObterLoginLembrado(email, lembrar, senhaLembrada));
    EXPECT_FALSE(lembrar);
    EXPECT_FALSE(senhaLembrada);
}

TEST_F(ConfigLocalTest, FailuresFollowEachOperationsContract)
{
    QStringList notes;
    // Each notification is kept as "kind|message", so one string check covers both the dialog type
    // and the text.
    const TNotificaCallback collect = [&notes](const QString& m, TMsgDlgType k) {
        notes << QStringLiteral("%1|%2").arg(int(k)).arg(m);
    };
    ASSERT_TRUE(TConfigLocalModel::LimparConfiguracaoLocal());
    // Dropping the table makes every later call fail with "no such table", so each operation's
    // failure path runs.
    dm->conexao.exec("DROP TABLE config_local");

    EXPECT_FALSE(TConfigLocalModel::InserirOuAtualizar(1, "11222333000181", collect));
    ASSERT_EQ(notes.size(), 1);
    // The failure gives exactly one notification, of kind number 1, whose text is "Erro: " and a
    // line break followed by the driver's message.
    EXPECT_TRUE(notes.first().startsWith("1|Erro: \r\nno such table: config_local")) << notes.first().toStdString();
    EXPECT_FALSE(TConfigLocalModel::InserirOuAtualizar(1, "11222333000181")) << "the same result without a callback";

    // The login update and the clearing report failure by returning false.
    EXPECT_FALSE(TConfigLocalModel::AtualizarLembreteLogin(true, "a", "{F1}"));
    EXPECT_FALSE(TConfigLocalModel::LimparConfiguracaoLocal());
    // The sync and login-read calls do not catch the error: EDatabaseError propagates to the
    // caller.
    EXPECT_THROW(TConfigLocalModel::AtualizarUltimaSync("clientes", ZeroDateTime()), EDatabaseError);
    EXPECT_THROW(TConfigLocalModel::ObterUltimaSync("clientes"), EDatabaseError);
    QString e;
    bool l = false;
    LembreteLogin::TLembrete t;
    EXPECT_THROW(TConfigLocalModel::ObterLembreteLogin(e, l, t), EDatabaseError);
}
