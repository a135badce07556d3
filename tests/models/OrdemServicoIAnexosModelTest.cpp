// Attachments kept on the device: numbering, bytes stored unchanged, lookups, pages and failures.
#include "ItensAnexosFixture.h"
#include "controllers/OrdemServicoIAnexosController.h"
#include "models/OrdemServicoIAnexosModel.h"
#include "models/OrdemServicoItensModel.h"

#include <gtest/gtest.h>

namespace {

// Two orders let the tests check that numbering, lookups and counts stay within one order.
const QString kOrdem = QStringLiteral("{ORDEM-ANEXOS}");
const QString kOutraOrdem = QStringLiteral("{OUTRA-ORDEM}");

class AnexosLocaisTest : public LocalDbTest {
protected:
    void SetUp() override
    {
        LocalDbTest::SetUp();
        // Both orders exist before every test, since an insert into an order missing from the
        // device is refused.
        InserirOrdemLocal(kOrdem);
        InserirOrdemLocal(kOutraOrdem);
    }

    // Inserts and returns the new attachment's UUID (the highest-numbered of the order).
    QString Inserir(const QString& descricao, const QByteArray& bytes = QByteArrayLiteral("x"),
                    const QString& tipo = QStringLiteral("foto"), const QString& ordem = kOrdem)
    {
        // EXPECT rather than ASSERT lets the helper still return a value. The new row is found as
        // the order's highest item number, which relies on numbering going up.
        EXPECT_TRUE(TOrdemServicoIAnexosController::Inserir(ordem, tipo, descricao, bytes));
        return dm->conexao
            .scalar(QStringLiteral("SELECT item_uuid FROM ordem_servico_anexos WHERE ordem_uuid = :o "
                                   "ORDER BY item DESC LIMIT 1"),
                    {{QStringLiteral("o"), ordem}})
            .toString();
    }

    int Linhas() { return dm->conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico_anexos")).toInt(); }
};

TEST_F(AnexosLocaisTest, KeepsTheExactBytesOfEveryKindOfFile)
{
    // The cases are random bytes just over 3 MiB, text with embedded zero and 0xff bytes, a single
    // zero byte, and an empty array.
    const struct {
        const char* tipo;
        QByteArray bytes;
    } casos[] = {
        {"foto", BytesAleatorios(3 * 1024 * 1024 + 7, 1)},
        {"pdf", QByteArrayLiteral("%PDF-1.4\n\0\0\xff binário")},
        {"audio", QByteArray(1, '\0')},
        {"foto", QByteArray()}, // an empty file stays an empty file
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        const QString uuid = Inserir(QStringLiteral("Arquivo %1").arg(caso.bytes.size()), caso.bytes,
                                     QString::fromLatin1(caso.tipo));
        // The buffer is pre-filled so the test shows that GetArquivo replaces the old content
        // rather than appending to it or leaving it.
        QByteArray lido = QByteArrayLiteral("conteúdo anterior");
        ASSERT_TRUE(TOrdemServicoIAnexosController::GetArquivo(uuid, kOrdem, lido));
        EXPECT_EQ(lido.size(), caso.bytes.size());
        EXPECT_TRUE(lido == caso.bytes);

        QString tipo, descricao;
        QDateTime criado;
        ASSERT_TRUE(TOrdemServicoIAnexosController::GetItem(uuid, kOrdem, tipo, descricao, criado));
        EXPECT_EQ(tipo, QString::fromLatin1(caso.tipo));
        EXPECT_EQ(descricao, QStringLiteral("Arquivo %1").arg(caso.bytes.size()));
        // The creation time must be within two minutes of the current UTC time.
        EXPECT_LE(qAbs(criado.secsTo(NowUtc())), 120);

        // Created on the device: not yet on the server.
        const TMemTable linha = dm->conexao.query(
            QStringLiteral("SELECT Indic_Sync, created_on, updated_on, length(arquivo_anexo) AS tamanho, "
                           "typeof(arquivo_anexo) AS tipo_sql FROM ordem_servico_anexos WHERE item_uuid = :u"),
            {{QStringLiteral("u"), uuid}});
        // A fresh row has Indic_Sync 0 and equal created and updated times. typeof must be blob
        // even for the empty file, so an empty attachment is stored as a zero-length blob, not as
        // NULL or text.
        EXPECT_EQ(linha.asInteger(0, "Indic_Sync"), 0);
        EXPECT_EQ(linha.asString(0, "created_on"), linha.asString(0, "updated_on"));
        EXPECT_EQ(linha.asInteger(0, "tamanho"), caso.bytes.size());
        EXPECT_EQ(linha.asString(0, "tipo_sql"), QStringLiteral("blob"));
    }
}

TEST_F(AnexosLocaisTest, NumbersPerOrderIndependentlyOfItems)
{
    // Two service items added first show that attachment numbers ignore the order's items: the
    // first attachment is still number 1.
    ASSERT_TRUE(TItemServicoModel::Inserir(kOrdem, QStringLiteral("{P}"), QStringLiteral("produto"),
                                           QStringLiteral("Peça"), 1, 10));
    ASSERT_TRUE(TItemServicoModel::Inserir(kOrdem, QStringLiteral("{P}"), QStringLiteral("produto"),
                                           QStringLiteral("Peça"), 1, 10));
    EXPECT_EQ(TOrdemServicoIAnexosModel::NewItem(kOrdem), 1);
    Inserir(QStringLiteral("primeiro"));
    const QString segundo = Inserir(QStringLiteral("segundo"));
    Inserir(QStringLiteral("da outra ordem"), QByteArrayLiteral("y"), QStringLiteral("pdf"), kOutraOrdem);
    // kOrdem holds 1 and 2, so the next is 3. kOutraOrdem holds 1, so the next is 2.
    EXPECT_EQ(TOrdemServicoIAnexosModel::NewItem(kOrdem), 3);
    EXPECT_EQ(TOrdemServicoIAnexosModel::NewItem(kOutraOrdem), 2);
    ASSERT_TRUE(TOrdemServicoIAnexosController::Excluir(segundo));
    // Deleting the top number 2 makes 2 the next number again: the number is the current maximum
    // plus one, so a deleted top number is reused.
    EXPECT_EQ(TOrdemServicoIAnexosModel::NewItem(kOrdem), 2);
}

TEST_F(AnexosLocaisTest, RefusesBadInputWithAClearMessageAndStoresNothing)
{
    const struct {
        const char* caso;
        QString ordem;
        QString tipo;
    } casos[] = {
        {"kind the device does not keep", kOrdem, QStringLiteral("video")},
        {"order not on the device", QStringLiteral("{ORDEM-INEXISTENTE}"), QStringLiteral("foto")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        Notificacoes avisos;
        EXPECT_FALSE(TOrdemServicoIAnexosController::Inserir(caso.ordem, caso.tipo, QStringLiteral("d"),
                                                             QByteArrayLiteral("z"), avisos.callback()));
        // The refusal gives exactly one error. The prefix up to the CRLF is 36 characters, so a
        // length above 40 requires some detail after it.
        ASSERT_EQ(avisos.lista().size(), 1);
        EXPECT_EQ(avisos.lista().at(0).tipo, mtError);
        EXPECT_TRUE(avisos.lista().at(0).texto.startsWith(QStringLiteral("Falha ao Salvar anexo do serviço: \r\n")))
            << avisos.lista().at(0).texto.toStdString();
        EXPECT_GT(avisos.lista().at(0).texto.size(), 40);
        // Without a callback: the same result, nothing reported.
        EXPECT_FALSE(TOrdemServicoIAnexosController::Inserir(caso.ordem, caso.tipo, QStringLiteral("d"),
                                                             QByteArrayLiteral("z")));
        // Neither attempt, with or without a callback, leaves a row behind.
        EXPECT_EQ(Linhas(), 0);
    }
}

TEST_F(AnexosLocaisTest, LookupsOnlyFindTheAttachmentInItsOwnOrder)
{
    const QString uuid = Inserir(QStringLiteral("Foto da placa"), QByteArrayLiteral("jpeg"));
    const struct {
        const char* caso;
        QString item;
        QString ordem;
        bool achado;
    } casos[] = {
        {"own order", uuid, kOrdem, true},
        {"another order", uuid, kOutraOrdem, false},
        {"unknown attachment", QStringLiteral("{NADA}"), kOrdem, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The text outputs are pre-filled: on a miss they must come back empty, while the byte
        // output must keep its old "intocado" value.
        QString tipo = QStringLiteral("antes"), descricao = QStringLiteral("antes");
        QDateTime criado;
        EXPECT_EQ(TOrdemServicoIAnexosController::GetItem(caso.item, caso.ordem, tipo, descricao, criado), caso.achado);
        EXPECT_EQ(tipo, caso.achado ? QStringLiteral("foto") : QString());
        EXPECT_EQ(descricao, caso.achado ? QStringLiteral("Foto da placa") : QString());

        QByteArray anexo = QByteArrayLiteral("intocado");
        EXPECT_EQ(TOrdemServicoIAnexosController::GetArquivo(caso.item, caso.ordem, anexo), caso.achado);
        EXPECT_EQ(anexo, caso.achado ? QByteArrayLiteral("jpeg") : QByteArrayLiteral("intocado"));
    }
}

TEST_F(AnexosLocaisTest, DeletesOnlyTheGivenAttachment)
{
    const QString primeiro = Inserir(QStringLiteral("1"));
    Inserir(QStringLiteral("2"));
    // Deleting an unknown UUID still counts as success and leaves both rows.
    EXPECT_TRUE(TOrdemServicoIAnexosController::Excluir(QStringLiteral("{NADA}")));
    EXPECT_EQ(TOrdemServicoIAnexosController::GetCount(kOrdem), 2);
    EXPECT_TRUE(TOrdemServicoIAnexosController::Excluir(primeiro));
    EXPECT_EQ(TOrdemServicoIAnexosController::GetCount(kOrdem), 1);
    QByteArray anexo;
    EXPECT_FALSE(TOrdemServicoIAnexosController::GetArquivo(primeiro, kOrdem, anexo));
}

TEST_F(AnexosLocaisTest, ListsOnePageInNumberOrderReplacingThePreviousRows)
{
    // The sizes 1 to 5 let each row's bytes reveal which attachment it is.
    for (int i = 1; i <= 5; ++i)
        Inserir(QStringLiteral("Anexo %1").arg(i), QByteArray(i, 'a'));
    Inserir(QStringLiteral("de outra ordem"), QByteArrayLiteral("b"), QStringLiteral("pdf"), kOutraOrdem);
    EXPECT_EQ(TOrdemServicoIAnexosController::GetCount(kOrdem), 5);
    EXPECT_EQ(TOrdemServicoIAnexosController::GetCount(kOutraOrdem), 1);
    EXPECT_EQ(TOrdemServicoIAnexosController::GetCount(QStringLiteral("{SEM-ANEXOS}")), 0);

    const struct {
        int offset, limit;
        QList<int> itens;
    } paginas[] = {{0, 2, {1, 2}}, {2, 2, {3, 4}}, {4, 2, {5}}, {0, 10, {1, 2, 3, 4, 5}}, {5, 2, {}}, {50, 2, {}}};
    // The page starts with an unrelated column and two rows. Each call must replace both the
    // columns and the rows.
    TMemTable pagina(QStringList{QStringLiteral("antiga")}, {{QVariant(1)}, {QVariant(2)}});
    for (const auto& p : paginas) {
        SCOPED_TRACE(QStringLiteral("offset %1 limit %2").arg(p.offset).arg(p.limit).toStdString());
        TOrdemServicoIAnexosController::GetListar(p.offset, p.limit, kOrdem, pagina);
        ASSERT_EQ(pagina.rowCount(), p.itens.size());
        EXPECT_FALSE(pagina.hasColumn(QStringLiteral("antiga")));
        for (int r = 0; r < pagina.rowCount(); ++r) {
            EXPECT_EQ(pagina.asInteger(r, "item"), p.itens.at(r));
            EXPECT_EQ(pagina.asString(r, "descricao"), QStringLiteral("Anexo %1").arg(p.itens.at(r)));
            EXPECT_EQ(pagina.asBytes(r, "arquivo_anexo"), QByteArray(p.itens.at(r), 'a'));
        }
    }
}

TEST_F(AnexosLocaisTest, DatabaseFailuresGiveTheFailureResultsAndKeepTheCallersData)
{
    Inserir(QStringLiteral("existente"));
    TMemTable pagina;
    TOrdemServicoIAnexosController::GetListar(0, 10, kOrdem, pagina);
    ASSERT_EQ(pagina.rowCount(), 1);
    // With the table dropped, every later query on attachments fails.
    dm->conexao.exec(QStringLiteral("DROP TABLE ordem_servico_anexos"));

    Notificacoes avisos;
    TOrdemServicoIAnexosController::GetListar(0, 10, kOrdem, pagina, avisos.callback());
    // The failed listing keeps the page loaded before the drop.
    EXPECT_EQ(pagina.rowCount(), 1);
    QString tipo, descricao;
    QDateTime criado;
    EXPECT_FALSE(TOrdemServicoIAnexosController::GetItem(QStringLiteral("{X}"), kOrdem, tipo, descricao, criado,
                                                         avisos.callback()));
    QByteArray anexo;
    EXPECT_FALSE(TOrdemServicoIAnexosController::GetArquivo(QStringLiteral("{X}"), kOrdem, anexo, avisos.callback()));
    // There are three errors in call order: the list prefix says "anexos", and the two single
    // lookups say "anexo".
    EXPECT_EQ(avisos.textos(mtError).size(), 3);
    const QStringList prefixos{QStringLiteral("Falha ao localizar anexos do serviço: \r\n"),
                               QStringLiteral("Falha ao localizar anexo do serviço: \r\n"),
                               QStringLiteral("Falha ao localizar anexo do serviço: \r\n")};
    // The loop is bounded by both sizes so it stays in range even when the count check above has
    // failed.
    for (int i = 0; i < prefixos.size() && i < avisos.lista().size(); ++i)
        EXPECT_TRUE(avisos.lista().at(i).texto.startsWith(prefixos.at(i))) << avisos.lista().at(i).texto.toStdString();

    // The failure values are -1 for the count, set apart from 0 for an order without attachments,
    // and 0 from NewItem, which is never a real number since numbering starts at 1. Excluir
    // returns false here, unlike its true for an unknown UUID while the table exists.
    EXPECT_EQ(TOrdemServicoIAnexosController::GetCount(kOrdem), -1);
    EXPECT_EQ(TOrdemServicoIAnexosModel::NewItem(kOrdem), 0);
    EXPECT_FALSE(TOrdemServicoIAnexosController::Excluir(QStringLiteral("{X}")));
}

} // namespace
