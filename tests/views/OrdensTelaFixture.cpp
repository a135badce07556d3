/*
 * Writes order rows straight into the device's local database and drives the order list screen for
 * the order tests. InserirOrdem, LinhaDaOrdem and TotalDeOrdens work only on the data module's
 * local connection. AbrirLista shows the list as the logged-in technician and counts each finished
 * load in cargas, so the later helpers start after the first load. Carregar then starts a fresh
 * load or the next page. Clicar and Dialogo are the interaction helpers: one taps an enabled
 * button found by object name, the other waits for the message dialog.
 */
#include "OrdensTelaFixture.h"

#include "db/DateTimeUtil.h"
#include "ui/Dialogs.h"
#include "views/FrameOrdem.h"
#include "views/FrmListarOrdens.h"
#include "views/IncrementalList.h"

#include <QAbstractButton>
#include <QDate>
#include <QTest>

QString OrdensTelaTest::InserirOrdem(const TOrdemTeste& Ordem)
{
    // Function-local, so it is shared by every call in the process and UUIDs never repeat within a
    // run: the first call gives "{ORDEM-0001}", the second "{ORDEM-0002}", zero-padded to four
    // digits.
    static int sequencia = 0;
    const QString uuid = QStringLiteral("{ORDEM-%1}").arg(++sequencia, 4, 10, QLatin1Char('0'));
    // Stored in UTC, as the program stores it: 08:00 on the device's clock.
    const QDateTime criada =
        QDateTime(LocalToday().addDays(-Ordem.diasAtras), QTime(8, 0).addSecs(Ordem.segundo), Qt::LocalTime).toUTC();
    // One format for both timestamps, so with alterada set the two strings differ only by the
    // added hour. Example: diasAtras 1 and segundo 5 give yesterday at 08:00:05 local, converted
    // to UTC; updated_on is one hour later.
    const QString formato = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // Written through dm->conexao, the device's own database, with the fixture's company and a
    // fixed created_by.
    dm->conexao.exec(
        QStringLiteral("INSERT INTO ordem_servico (id, empresa_id, ordem_uuid, cliente_uuid, tecnico_uuid, status, "
                       "descricao, created_on, updated_on, created_by, excluida_local, Indic_Sync) VALUES (:id, :e, "
                       ":u, :c, :t, :s, :d, :criada, :alterada, 'dispositivo-de-teste', :x, :sync)"),
        {{QStringLiteral("id"), Ordem.id},
         {QStringLiteral("e"), kEmpresa},
         {QStringLiteral("u"), uuid},
         {QStringLiteral("c"), Ordem.cliente},
         {QStringLiteral("t"), Ordem.tecnico},
         {QStringLiteral("s"), Ordem.status},
         {QStringLiteral("d"), Ordem.descricao},
         {QStringLiteral("criada"), criada.toString(formato)},
         {QStringLiteral("alterada"), criada.addSecs(Ordem.alterada ? 3600 : 0).toString(formato)},
         {QStringLiteral("x"), Ordem.excluida},
         {QStringLiteral("sync"), Ordem.indicSync}});
    return uuid;
}

TMemTable OrdensTelaTest::LinhaDaOrdem(const QString& Uuid)
{
    return dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico WHERE ordem_uuid = :u"),
                             {{QStringLiteral("u"), Uuid}});
}

int OrdensTelaTest::TotalDeOrdens()
{
    return dm->conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM ordem_servico")).toInt();
}

TFrmListarOrdens* OrdensTelaTest::AbrirLista()
{
    auto* lista = new TFrmListarOrdens;
    lista->setEmpresa_id(kEmpresa);
    lista->setEmpresa_Nome(QStringLiteral("Frio Norte Climatização"));
    lista->setFuncionario_uuid(kTecnico);
    lista->setFuncionario_Nome(QStringLiteral("Marcos Pereira"));
    lista->setFuncionario_Cargo(QStringLiteral("Técnico"));
    // Connected before ShowModal so the end of the very first load is counted too; the lambda
    // captures this, so cargas is the fixture's member.
    QObject::connect(lista->Lista(), &TIncrementalList::CargaTerminada, lista, [this] { ++cargas; });
    FrmListarOrdens = lista;
    // ShowModal returns here, since the next lines go on to wait for the shown window.
    lista->ShowModal();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(lista));
    // Needs both an ended load and no load in progress, so the cards are in place before the list
    // is handed back.
    EXPECT_TRUE(WaitUntil([&] { return cargas == 1 && !lista->Lista()->CarregandoItens(); }));
    return lista;
}

bool OrdensTelaTest::Carregar(TFrmListarOrdens* Lista, bool Append)
{
    // Scrolling to the end is how the list asks for its next page; the result comes from
    // RolarAteOFim.
    if (Append)
        return RolarAteOFim(Lista->ScrollBoxOrdens, Lista->Lista());
    // When CarregarOrdens does not set the list loading, && skips the wait and the result is
    // false.
    Lista->CarregarOrdens(false);
    return Lista->Lista()->CarregandoItens() && EsperarCarga(Lista->Lista());
}

QStringList OrdensTelaTest::Uuids(TFrmListarOrdens* Lista)
{
    QStringList uuids;
    // CardsDe gives the cards top to bottom, so the UUIDs come in the list's display order.
    for (TFrameOrdem* card : CardsDe<TFrameOrdem>(Lista->ScrollBoxOrdens))
        uuids << card->OrdemUUID();
    return uuids;
}

void OrdensTelaTest::Clicar(QWidget* Dentro, const char* Nome)
{
    auto* botao = Dentro->findChild<QAbstractButton*>(QString::fromLatin1(Nome));
    ASSERT_NE(botao, nullptr) << Nome;
    // A disabled button fails the step here instead of being tapped to no effect.
    ASSERT_TRUE(botao->isEnabled()) << Nome;
    Tocar(botao);
}

TTvkMessageDialog* OrdensTelaTest::Dialogo()
{
    // WaitUntil's result is ignored: if no dialog shows in time, Visible() gives null and the
    // caller gets nullptr.
    WaitUntil([] { return TTvkMessageDialog::Visible() != nullptr; });
    return TTvkMessageDialog::Visible();
}
