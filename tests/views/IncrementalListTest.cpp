/*
 * Tests TIncrementalList paging against an in-memory source. TListaDeTeste wires a count, a page
 * reader and a card builder into a list with pages of five over a TCardScrollBox, and counts every
 * CargaTerminada. The fixture's Carregar either starts a fresh load or scrolls to the end to
 * append a page, then waits for the count to rise. The cases cover ending on an empty page or on
 * the offset reaching the count, loads asked for during a load, failed pages and counts, closing
 * or deleting the screen mid-load, and removing cards.
 */
#include "ui/GuiTestSupport.h"

#include "ui/Loading.h"
#include "ui/TvkForm.h"
#include "views/CardScrollBox.h"
#include "views/IncrementalList.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <atomic>

namespace {

// A list screen over rows kept in memory: Total rows are "stored", those below Matching match
// the filter. Cards are tall, so a page of five fills more than the view.
class TListaDeTeste : public TTvkForm {
public:
    TListaDeTeste(int Total, int Matching) : m_total(Total), m_matching(Matching)
    {
        scrollBox = new TCardScrollBox(20, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scrollBox);
        TIncrementalList::TFonte fonte;
        // A count of -1 stands for a failed count.
        fonte.Contar = [this] { return falharContagem ? -1 : m_total; };
        // The filter values are copied when a load starts, and the returned reader uses only those
        // copies, never this. falharPagina is atomic because it is read here while a test may set
        // it.
        fonte.LerFiltros = [this] {
            const int matching = m_matching;
            const bool falhar = falharPagina.load();
            return [matching, falhar](int Offset, int Limite, TMemTable& Tabela) {
                QVector<TMemTable::Row> rows;
                // The reader returns rows Offset up to min(matching, Offset + Limite) - 1. With 12
                // matching, offset 10 and limit 5 gives rows 10 and 11, and offset 15 gives none.
                // A failing page returns an empty table.
                for (int i = Offset; !falhar && i < qMin(matching, Offset + Limite); ++i)
                    rows.append(TMemTable::Row{QVariant(i)});
                Tabela = TMemTable({QStringLiteral("id")}, rows);
            };
        };
        fonte.AdicionarCard = [this](const TMemTable& Tabela, int Linha) {
            auto* card = new QLabel(QStringLiteral("Ordem %1").arg(Tabela.asInteger(Linha, QStringLiteral("ID"))));
            card->setObjectName(NomeUnicoDeCard(QStringLiteral("FrameTeste_")));
            card->setFixedHeight(178);
            scrollBox->AdicionarCard(card);
        };
        // Five rows per page.
        lista = new TIncrementalList(scrollBox, 5, fonte, this);
        connect(lista, &TIncrementalList::CargaTerminada, this, [this] { ++cargas; });
    }

    // Scrolls to the end of the content, as the user's finger would.
    void RolarAteOFim()
    {
        QScrollBar* bar = scrollBox->verticalScrollBar();
        // Going to 0 first makes the jump to the maximum a real value change even when the bar is
        // already at the bottom.
        bar->setValue(0);
        bar->setValue(bar->maximum());
    }

    int Cards() const { return int(scrollBox->Cards().size()); }

    TCardScrollBox* scrollBox;
    TIncrementalList* lista;
    int cargas = 0;
    std::atomic<bool> falharPagina{false};
    bool falharContagem = false;

private:
    int m_total;
    int m_matching;
};

class IncrementalListTest : public GuiTest {
protected:
    TListaDeTeste* Mostrar(int Total, int Matching)
    {
        auto* form = new TListaDeTeste(Total, Matching);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
        return form;
    }

    // Starts a load and waits for it to end; true when it ran at all.
    static bool Carregar(TListaDeTeste* form, bool Append)
    {
        const int antes = form->cargas;
        if (Append)
            form->RolarAteOFim();
        else
            form->lista->Carregar(false);
        // No load started, for example because the list has already ended.
        if (!form->lista->CarregandoItens())
            return false;
        return WaitUntil([&] { return form->cargas > antes && !form->lista->CarregandoItens(); });
    }
};

TEST_F(IncrementalListTest, PagesUntilAnEmptyPageWhenTheCountIsLargerThanTheMatches)
{
    // 20 stored and 12 matching give pages of 5, 5 and 2. The offset, 15, is still below the count
    // of 20, so the list stays open until a page comes back empty.
    TListaDeTeste* form = Mostrar(20, 12);
    ASSERT_TRUE(Carregar(form, false));
    EXPECT_EQ(form->Cards(), 5);
    ASSERT_TRUE(Carregar(form, true));
    EXPECT_EQ(form->Cards(), 10);
    ASSERT_TRUE(Carregar(form, true));
    EXPECT_EQ(form->Cards(), 12);
    EXPECT_TRUE(form->lista->HasMoreRecords());
    ASSERT_TRUE(Carregar(form, true)); // the empty page ends the list
    EXPECT_EQ(form->Cards(), 12);
    EXPECT_FALSE(form->lista->HasMoreRecords());
    EXPECT_FALSE(Carregar(form, true)) << "a scroll after the end starts no load";
    // Four finished loads: three pages plus the empty one.
    EXPECT_EQ(form->cargas, 4);
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
}

TEST_F(IncrementalListTest, EndsWithTheOffsetReachingTheCount)
{
    TListaDeTeste* form = Mostrar(12, 12);
    ASSERT_TRUE(Carregar(form, false));
    ASSERT_TRUE(Carregar(form, true));
    ASSERT_TRUE(Carregar(form, true));
    EXPECT_EQ(form->Cards(), 12);
    // The offset grows by the page size, not by the rows read: 0, 5, 10, then 15. Since 15 is at
    // least the count of 12, the list ends with no empty page.
    EXPECT_EQ(form->lista->Offset(), 15);
    EXPECT_FALSE(form->lista->HasMoreRecords());
    EXPECT_FALSE(Carregar(form, true));
}

TEST_F(IncrementalListTest, AFreshLoadDuringALoadDoesNothingAndAfterwardsStartsOver)
{
    // Scaling the pause slows the load, so the next two calls land while it runs. Both are
    // ignored, and only one load finishes.
    qputenv("TARVIK_PAUSE_SCALE", "0.2");
    TListaDeTeste* form = Mostrar(20, 12);
    form->lista->Carregar(false);
    ASSERT_TRUE(form->lista->CarregandoItens());
    form->lista->Carregar(false);
    form->lista->Carregar(true);
    ASSERT_TRUE(WaitUntil([&] { return form->cargas == 1; }));
    EXPECT_EQ(form->Cards(), 5);
    qputenv("TARVIK_PAUSE_SCALE", "0");
    ASSERT_TRUE(Carregar(form, true));
    EXPECT_EQ(form->Cards(), 10);
    // A fresh load clears the cards and starts over at offset 0, ending at 5 after one page, which
    // makes three loads in all.
    ASSERT_TRUE(Carregar(form, false));
    EXPECT_EQ(form->Cards(), 5);
    EXPECT_EQ(form->lista->Offset(), 5);
    EXPECT_EQ(form->cargas, 3);
}

TEST_F(IncrementalListTest, FailuresEndTheListQuietlyAndNeverLeaveTheOverlayUp)
{
    TListaDeTeste* form = Mostrar(20, 12);
    form->falharPagina = true;
    // A failed page still finishes the load, adds nothing and ends the list.
    ASSERT_TRUE(Carregar(form, false));
    EXPECT_EQ(form->Cards(), 0);
    EXPECT_FALSE(form->lista->HasMoreRecords());
    EXPECT_EQ(TLoading::Backdrop(), nullptr);

    // A failed count (-1) lets the first page in and then ends the list.
    form->falharPagina = false;
    form->falharContagem = true;
    ASSERT_TRUE(Carregar(form, false));
    EXPECT_EQ(form->Cards(), 5);
    EXPECT_FALSE(form->lista->HasMoreRecords());
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
}

TEST_F(IncrementalListTest, ClosingTheScreenWhileAPageLoadsStopsTheLoad)
{
    // A full pause keeps the load running long enough for the overlay to appear and for the screen
    // to close during it.
    qputenv("TARVIK_PAUSE_SCALE", "1");
    QPointer<TListaDeTeste> form = Mostrar(20, 12);
    form->lista->Carregar(false);
    ASSERT_TRUE(WaitUntil([&] { return TLoading::Backdrop() != nullptr; }));
    form->close();
    // The form is gone after close, so the test waits on its QPointer.
    ASSERT_TRUE(WaitUntil([&] { return form.isNull(); }));
    EXPECT_TRUE(WaitUntil([] { return TLoading::Backdrop() == nullptr; }));

    // Destroyed outright in the middle of a load: the load stops, the overlay goes with the screen.
    QPointer<TListaDeTeste> outra = Mostrar(20, 12);
    outra->lista->Carregar(false);
    ASSERT_TRUE(WaitUntil([&] { return TLoading::Backdrop() != nullptr; }));
    // Deleted directly, the overlay is gone right away, with no waiting.
    delete outra.data();
    EXPECT_EQ(TLoading::Backdrop(), nullptr);
}

TEST_F(IncrementalListTest, RemovesOneCardOrAll)
{
    TListaDeTeste* form = Mostrar(20, 12);
    ASSERT_TRUE(Carregar(form, false));
    const QString segundo = static_cast<QLabel*>(form->scrollBox->Cards().at(1))->text();
    // 0 removes the first card and -1 removes all of them.
    form->scrollBox->RemoverFrames(0);
    ASSERT_EQ(form->Cards(), 4);
    EXPECT_EQ(static_cast<QLabel*>(form->scrollBox->Cards().at(0))->text(), segundo);
    form->scrollBox->RemoverFrames(-1);
    EXPECT_EQ(form->Cards(), 0);
}

} // namespace
