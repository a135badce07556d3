// Every list closed while its cards are still being handed to the screen, at each point of a page,
// many times: the hand-over never reaches the loading thread's freed data or the closed screen.
#include "OrdensTelaFixture.h"

#include "views/CardScrollBox.h"
#include "views/FrmListarClientes.h"
#include "views/FrmListarOrdemAnexos.h"
#include "views/FrmListarOrdemItens.h"
#include "views/FrmListarOrdens.h"
#include "views/FrmListarProdutosServicos.h"
#include "views/IncrementalList.h"

#include <QPointer>
#include <QTest>
#include <QThread>

namespace {

// The one order that every item and attachment row in SetUp hangs from; the "Itens" and "Anexos"
// lists are opened on it.
const QString kOrdem = QStringLiteral("{ORDEM-COM-FILHOS}");

// One instance of the suite: the name gtest appends to the test and a function that builds the
// screen, still hidden, for the test to show and close.
struct Lista {
    const char* nome;
    TTvkForm* (*abrir)();
};

class FecharListaDuranteCargaTest : public OrdensTelaTest, public ::testing::WithParamInterface<Lista> {
protected:
    void SetUp() override
    {
        OrdensTelaTest::SetUp();
        GravarCatalogo();
        GravarOrdem(kOrdem);
        // Twelve rounds, each adding one client, one order, one item on kOrdem and one attachment
        // on kOrdem, so every list has rows left to hand over at any of the close points the test
        // waits for.
        for (int i = 0; i < 12; ++i) {
            GravarCliente({100 + i, QStringLiteral("Cliente %1").arg(i), {}, {}});
            InserirOrdem({.descricao = QStringLiteral("ORDEM %1").arg(i), .segundo = i});
            // Item number and uuid both come from i, so each round adds a distinct item row; every
            // item points at kOrdem and the product '{PS-01}'.
            dm->conexao.exec(
                QStringLiteral("INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, "
                               "descricao, valor_unitario, quantidade) VALUES (:n, :u, :o, '{PS-01}', 'produto', "
                               "'Filtro', 10, 1)"),
                {{QStringLiteral("n"), i},
                 {QStringLiteral("u"), QStringLiteral("{IT-%1}").arg(i)},
                 {QStringLiteral("o"), kOrdem}});
            // Each attachment carries the same small blob as its file, so loading the list also
            // reads file content.
            dm->conexao.exec(
                QStringLiteral("INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, "
                               "arquivo_anexo) VALUES (:n, :u, :o, 'pdf', 'nota.pdf', X'25504446')"),
                {{QStringLiteral("n"), i},
                 {QStringLiteral("u"), QStringLiteral("{AN-%1}").arg(i)},
                 {QStringLiteral("o"), kOrdem}});
        }
    }
};

// Tries the three screen families in turn and returns the first list found; nullptr for any other
// screen, which the test turns into a failed assertion.
TIncrementalList* ListaDaTela(TTvkForm* tela)
{
    if (auto* t = qobject_cast<TFrmListarOrdens*>(tela))
        return t->Lista();
    if (auto* t = qobject_cast<TFrmListarCadastro*>(tela))
        return t->Lista();
    if (auto* t = qobject_cast<TFrmListarDaOrdem*>(tela))
        return t->Lista();
    return nullptr;
}

TEST_P(FecharListaDuranteCargaTest, ClosingAtEachCardOfThePageManyTimes)
{
    // cardsAntesDeFechar = rodada % 11 cycles through 0..10, so over 40 rounds targets 0 to 6 come
    // up four times and 7 to 10 three times; round 25, for example, closes once 3 cards are on
    // screen.
    for (int rodada = 0; rodada < 40; ++rodada) {
        const int cardsAntesDeFechar = rodada % 11;
        // QPointer so the test can see the screen delete itself after close without touching a
        // freed object.
        QPointer<TTvkForm> tela = GetParam().abrir();
        TIncrementalList* lista = ListaDaTela(tela);
        ASSERT_NE(lista, nullptr);
        auto* caixa = tela->findChild<TCardScrollBox*>();
        ASSERT_NE(caixa, nullptr);
        tela->ShowModal();
        // Stops at the target card count or when loading ends, whichever comes first; with a
        // target of 0 the loop never runs and the close follows ShowModal at once.
        while (lista->CarregandoItens() && caixa->Cards().size() < cardsAntesDeFechar) {
            QCoreApplication::processEvents();
            // The short sleep lets the loading thread advance between event passes, so the close
            // points spread over the page.
            QThread::usleep(50);
        }
        tela->close();
        // A screen that never frees itself fails this round, and the round number tells which
        // close point it was.
        ASSERT_TRUE(WaitUntil([&] { return tela.isNull(); })) << "round " << rodada;
        // Hand-overs posted just before the close run now, against what is left.
        QCoreApplication::processEvents();
        // Deferred deletes are flushed before the next round opens a new screen of the same kind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TTvkForm* AbrirOrdens()
{
    auto* tela = new TFrmListarOrdens;
    tela->setFuncionario_uuid(kTecnico);
    return tela;
}

TTvkForm* AbrirClientes()
{
    auto* tela = new TFrmListarClientes;
    tela->setEmpresa_id(kEmpresa);
    return tela;
}

TTvkForm* AbrirProdutosServicos()
{
    return new TFrmListarProdutosServicos;
}

// Shared by the item and attachment lists, which are both opened on kOrdem as an open order.
template <typename TTela>
TTvkForm* AbrirDaOrdem()
{
    auto* tela = new TTela;
    tela->setOrdemUUID(kOrdem);
    tela->setOrdemStatus(QStringLiteral("ABERTA"));
    tela->setEmpresa_id(kEmpresa);
    return tela;
}

// Gives each instance a readable name, such as
// "Listas/FecharListaDuranteCargaTest.ClosingAtEachCardOfThePageManyTimes/Itens".
std::string NomeDaLista(const ::testing::TestParamInfo<Lista>& caso)
{
    return caso.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Listas, FecharListaDuranteCargaTest,
                         ::testing::Values(Lista{"Ordens", &AbrirOrdens}, Lista{"Clientes", &AbrirClientes},
                                           Lista{"ProdutosServicos", &AbrirProdutosServicos},
                                           Lista{"Itens", &AbrirDaOrdem<TFrmListarOrdemItens>},
                                           Lista{"Anexos", &AbrirDaOrdem<TFrmListarOrdemAnexos>}),
                         NomeDaLista);

} // namespace
