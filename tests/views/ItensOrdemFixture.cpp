/*
 * Provides order-item test helpers over the local database. SetUp stores a catalogue and the
 * single order kOrdem. Helpers add an item to that order priced from its catalogue row, read a
 * label's text, type a quantity, and pick a catalogue entry through the search screen.
 */
#include "ItensOrdemFixture.h"

#include "controllers/OrdemServicoItensController.h"
#include "views/FrameProdutoServico.h"
#include "views/FrmGerenciarOrdemItens.h"
#include "views/FrmListarProdutosServicos.h"
#include "views/IncrementalList.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

const QString ItensOrdemTest::kOrdem = QStringLiteral("{9A1C2E44-7B1D-4E0A-9C55-2F7E1B3D8A60}");

void ItensOrdemTest::SetUp()
{
    TelaComBancoTest::SetUp();
    GravarCatalogo();
    GravarOrdem(kOrdem);
}

void ItensOrdemTest::GravarItem(const QString& ProdServ, double Quantidade)
{
    const TMemTable entrada = dm->conexao.query(
        QStringLiteral("SELECT tipo, descricao, valor_unitario FROM produto_servico WHERE prodserver_uuid = :uuid"),
        {{QStringLiteral("uuid"), ProdServ}});
    // Exactly one catalogue row must match the uuid; otherwise the helper stops the test before
    // inserting anything.
    ASSERT_EQ(entrada.rowCount(), 1);
    ASSERT_TRUE(TItemServicoController::Inserir(kOrdem, ProdServ, entrada.asString(0, QStringLiteral("tipo")),
                                                entrada.asString(0, QStringLiteral("descricao")), Quantidade,
                                                entrada.asFloat(0, QStringLiteral("valor_unitario"))));
}

QString ItensOrdemTest::Texto(QWidget* tela, const QString& nomeDoRotulo)
{
    auto* rotulo = Controle<QLabel>(tela, nomeDoRotulo);
    // A missing label reads as an empty string.
    return rotulo ? rotulo->text() : QString();
}

void ItensOrdemTest::DigitarQuantidade(QWidget* editor, const QString& texto, bool sair)
{
    auto* edit = Controle<QLineEdit>(editor, QStringLiteral("edt_Quantidade"));
    Digitar(edit, texto);
    // Return commits the typed quantity.
    if (sair)
        Teclar(edit, Qt::Key_Return);
}

void EscolherNoCatalogo(TFrmGerenciarOrdemItens* editor, int Posicao, const QString& Screenshot)
{
    Tocar(editor->findChild<QWidget*>(QStringLiteral("sbtn_Pesquisar")));
    // The picker is reached through its global pointer, and the wait lets its first load finish
    // before a card is touched.
    ASSERT_TRUE(WaitUntil([] { return FrmListarProdutosServicos && FrmListarProdutosServicos->isVisible(); }));
    TFrmListarProdutosServicos* picker = FrmListarProdutosServicos;
    ASSERT_TRUE(EsperarCarga(picker->Lista()));
    if (!Screenshot.isEmpty())
        SaveScreenshot(picker, Screenshot);
    Tocar(CardsDe<TFrameProdutoServico>(picker->ScrollBoxClientes()).at(Posicao)->btnSelecionar);
    // Choosing a card closes the picker, which clears its global pointer.
    EXPECT_TRUE(FrmListarProdutosServicos.isNull());
}
