#pragma once

// Screens over a real local database: a throw-away data folder with its data module, rows
// written as the synchronisation would leave them, and ways to wait for a list's pages.
#include "db/Tdm.h"
#include "support/TempHome.h"
#include "ui/GuiTestSupport.h"
#include "views/CardScrollBox.h"

#include <QList>
#include <QString>
#include <memory>

class QAbstractButton;
class QWidget;
class TIncrementalList;

class TelaComBancoTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Cliente {
        int Codigo;
        QString Razao;
        QString Fantasia;
        QString CpfCnpj;
        QString Cidade = QStringLiteral("Campinas");
    };
    void GravarCliente(const Cliente& c);

    // ativo as the download writes it: "True" or "False" (anything else is stored as given).
    void GravarProduto(const QString& Uuid, const QString& Tipo, const QString& Descricao, double Valor,
                       const QVariant& Ativo = QStringLiteral("True"));
    // Five active entries, {PS-01} to {PS-05}: three products, then two services.
    void GravarCatalogo();

    void GravarOrdem(const QString& Uuid, const QString& Status = QStringLiteral("ABERTA"));

    // Scalar read from the local file.
    QVariant Ler(const QString& sql, const QString& uuid = {});

    std::unique_ptr<TempHome> home;
    std::unique_ptr<Tdm> module;
};

// Waits until the list's running load ended; false when it never does.
bool EsperarCarga(TIncrementalList* lista);

// Scrolls to the end of the content as a finger would and waits for the page it asks for; false
// when the scroll started no load.
bool RolarAteOFim(TCardScrollBox* scrollBox, TIncrementalList* lista);

// The cards of a list, of one kind, in order.
template <typename TCard>
QList<TCard*> CardsDe(TCardScrollBox* scrollBox);

// On a register list: chooses the kind of search, types the text into the search box as a user
// does, taps search and waits for the load it starts.
void Buscar(QWidget* tela, TIncrementalList* lista, int Tipo, const QString& Texto);

template <typename TCard>
QList<TCard*> CardsDe(TCardScrollBox* scrollBox)
{
    QList<TCard*> cards;
    for (QWidget* w : scrollBox->Cards())
        if (auto* card = qobject_cast<TCard*>(w))
            cards.append(card);
    return cards;
}
