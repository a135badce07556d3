// The catalogue list as a plain list and as the item editor's picker, over a real local file.
#include "TelaComBancoFixture.h"

#include "ui/Dialogs.h"
#include "ui/Loading.h"
#include "ui/ModalResult.h"
#include "views/FrameProdutoServico.h"
#include "views/FrmListarProdutosServicos.h"
#include "views/IncrementalList.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Each test opens the list over the local database with the rows below. When the form closes with
// OK, Abrir's callback copies the chosen entry into the fields at the end of the class.
class FrmListarProdutosServicosTest : public TelaComBancoTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run before any row is written, because it prepares the local
        // database that GravarCatalogo and GravarProduto write into.
        TelaComBancoTest::SetUp();
        GravarCatalogo();
        // Of these four rows, only PS-06 appears in the lists below; it is written without a flag
        // argument. The "False", 1 and lowercase "true" rows are expected to stay hidden. The
        // descriptions with %, a quote and parentheses test the search on those characters.
        GravarProduto(QStringLiteral("{PS-06}"), QStringLiteral("servico"),
                      QStringLiteral("Visita técnica 100% garantida"), 90);
        GravarProduto(QStringLiteral("{PS-07}"), QStringLiteral("produto"),
                      QStringLiteral("Capacitor 35 uF (fora de linha)"), 27, QStringLiteral("False"));
        GravarProduto(QStringLiteral("{PS-08}"), QStringLiteral("produto"), QStringLiteral("Controle remoto universal"),
                      45, 1);
        GravarProduto(QStringLiteral("{PS-09}"), QStringLiteral("servico"), QStringLiteral("Carga de gás R-22"), 150,
                      QStringLiteral("true"));
    }

    // Abrir returns a local copy of the form, because the global FrmListarProdutosServicos is set
    // to null when the modal ends. The two EXPECTs let the caller still get the pointer if the
    // window or the first load is slow.
    TFrmListarProdutosServicos* Abrir()
    {
        FrmListarProdutosServicos = new TFrmListarProdutosServicos;
        TFrmListarProdutosServicos* tela = FrmListarProdutosServicos;
        tela->ShowModal([this](int ModalResult) {
            resultado = ModalResult;
            if (ModalResult == mrOk) {
                uuid = FrmListarProdutosServicos->ProdServ_UUID();
                tipo = FrmListarProdutosServicos->Tipo();
                descricao = FrmListarProdutosServicos->Descricao();
                valor = FrmListarProdutosServicos->ValorUnit();
            }
            FrmListarProdutosServicos = nullptr;
        });
        EXPECT_TRUE(QTest::qWaitForWindowExposed(tela));
        EXPECT_TRUE(EsperarCarga(tela->Lista()));
        return tela;
    }

    // Every entry of the list, scrolling to its end.
    static QStringList TodasAsDescricoes(TFrmListarProdutosServicos* tela)
    {
        // The empty body is intended: each pass loads one more page. The loop stops when the list
        // says there are no more records, or when a scroll fails, so it cannot spin forever.
        while (tela->Lista()->HasMoreRecords() && RolarAteOFim(tela->ScrollBoxClientes(), tela->Lista())) {
        }
        QStringList descricoes;
        for (TFrameProdutoServico* card : CardsDe<TFrameProdutoServico>(tela->ScrollBoxClientes()))
            descricoes << card->lbldescricao->text();
        return descricoes;
    }

    // A value of -1 in resultado and valor shows that the close callback never ran or never took
    // an entry.
    int resultado = -1;
    QString uuid;
    QString tipo;
    QString descricao;
    double valor = -1;
};

TEST_F(FrmListarProdutosServicosTest, ShowsOnlyActiveEntriesByDescription)
{
    TFrmListarProdutosServicos* tela = Abrir();
    EXPECT_EQ(tela->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Produtos e Serviços"));
    EXPECT_EQ(tela->findChild<QComboBox*>(QStringLiteral("ComboBox_TipoBusca"))->currentText(),
              QStringLiteral("Todos"));
    const QList<TFrameProdutoServico*> primeiraPagina = CardsDe<TFrameProdutoServico>(tela->ScrollBoxClientes());
    // The first page shows 5 of the 6 active entries, sorted by description, so the sixth only
    // arrives through the scrolling in TodasAsDescricoes.
    ASSERT_EQ(primeiraPagina.size(), 5);
    TFrameProdutoServico* compressor = primeiraPagina.first();
    EXPECT_TRUE(compressor->objectName().startsWith(QStringLiteral("FrameProdServer_")));
    EXPECT_EQ(compressor->lblTipo->text(), QStringLiteral("Produto - 📦"));
    // The price 1290 is shown with a comma as the decimal separator and two decimals.
    EXPECT_EQ(compressor->lblVlrUnitario->text(), QStringLiteral("1290,00"));
    EXPECT_EQ(primeiraPagina.at(3)->lblTipo->text(), QStringLiteral("Serviço - 🛠️"));
    SaveScreenshot(tela, QStringLiteral("produtos_lista"));

    EXPECT_EQ(
        TodasAsDescricoes(tela),
        (QStringList{QStringLiteral("Compressor rotativo 12.000 BTUs"), QStringLiteral("Filtro secador 1/4\""),
                     QStringLiteral("Gás refrigerante R-410A (kg)"), QStringLiteral("Instalação de split 12.000 BTUs"),
                     QStringLiteral("Limpeza e higienização de ar-condicionado"),
                     QStringLiteral("Visita técnica 100% garantida")}))
        << "entries whose flag is not the text True never show";
}

TEST_F(FrmListarProdutosServicosTest, FiltersByKindAndDescription)
{
    struct Caso {
        int tipo;
        QString digitado;
        QStringList descricoes;
    };
    // From these cases, the search ignores surrounding spaces and letter case ("  btus  " finds
    // "BTUs"). It matches %, / and a quote literally. SQL-like text finds nothing, and an inactive
    // entry ("capacitor") is not found.
    const QList<Caso> casos{
        {1,
         QString(),
         {QStringLiteral("Compressor rotativo 12.000 BTUs"), QStringLiteral("Filtro secador 1/4\""),
          QStringLiteral("Gás refrigerante R-410A (kg)")}},
        {2,
         QString(),
         {QStringLiteral("Instalação de split 12.000 BTUs"),
          QStringLiteral("Limpeza e higienização de ar-condicionado"),
          QStringLiteral("Visita técnica 100% garantida")}},
        {0,
         QStringLiteral("12.000"),
         {QStringLiteral("Compressor rotativo 12.000 BTUs"), QStringLiteral("Instalação de split 12.000 BTUs")}},
        {2, QStringLiteral("12.000"), {QStringLiteral("Instalação de split 12.000 BTUs")}},
        {0,
         QStringLiteral("  btus  "),
         {QStringLiteral("Compressor rotativo 12.000 BTUs"), QStringLiteral("Instalação de split 12.000 BTUs")}},
        {0, QStringLiteral("100%"), {QStringLiteral("Visita técnica 100% garantida")}},
        {0, QStringLiteral("1/4\""), {QStringLiteral("Filtro secador 1/4\"")}},
        {1, QStringLiteral("'; DELETE FROM produto_servico; --"), {}},
        {0, QStringLiteral("capacitor"), {}},
    };
    TFrmListarProdutosServicos* tela = Abrir();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(caso.tipo).arg(caso.digitado).toStdString());
        Buscar(tela, tela->Lista(), caso.tipo, caso.digitado);
        EXPECT_EQ(TodasAsDescricoes(tela), caso.descricoes);
        // No case may raise an error dialog, including the SQL-like text.
        EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
    }
    // The total of 9 is the five catalogue rows plus the four from SetUp. It shows that no search
    // text changed the table.
    EXPECT_EQ(Ler(QStringLiteral("SELECT COUNT(*) FROM produto_servico")).toInt(), 9);
}

TEST_F(FrmListarProdutosServicosTest, TheDescriptionSearchAlwaysTakesLetters)
{
    TFrmListarProdutosServicos* tela = Abrir();
    auto* edit = tela->findChild<QLineEdit*>(QStringLiteral("Edit_BuscaOs"));
    auto* combo = tela->findChild<QComboBox*>(QStringLiteral("ComboBox_TipoBusca"));
    // The description search keeps plain-text input hints whatever kind is chosen, so a numeric
    // keypad never replaces the letters.
    for (int indice : {2, 1, 0}) {
        Escolher(combo, indice);
        EXPECT_EQ(edit->inputMethodHints(), Qt::ImhNone) << indice;
    }
}

TEST_F(FrmListarProdutosServicosTest, PickerOkTakesTheCardsEntry)
{
    TFrmListarProdutosServicos* tela = Abrir();
    // The third card in description order is the R-410A entry. Its select button closes the picker
    // with OK and the card's values.
    Tocar(CardsDe<TFrameProdutoServico>(tela->ScrollBoxClientes()).at(2)->btnSelecionar);
    EXPECT_EQ(resultado, mrOk);
    EXPECT_EQ(uuid, QStringLiteral("{PS-03}"));
    EXPECT_EQ(tipo, QStringLiteral("produto"));
    EXPECT_EQ(descricao, QStringLiteral("Gás refrigerante R-410A (kg)"));
    EXPECT_DOUBLE_EQ(valor, 89.5);
}

TEST_F(FrmListarProdutosServicosTest, AFailingQueryEndsTheListQuietly)
{
    // Without the table the load query fails. The list must end empty, with no more pages, and
    // leave no loading overlay or error dialog behind.
    dm->conexao.exec(QStringLiteral("DROP TABLE produto_servico"));
    TFrmListarProdutosServicos* tela = Abrir();
    EXPECT_TRUE(CardsDe<TFrameProdutoServico>(tela->ScrollBoxClientes()).isEmpty());
    EXPECT_FALSE(tela->Lista()->HasMoreRecords());
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
    EXPECT_EQ(TTvkMessageDialog::Visible(), nullptr);
}

} // namespace
