#include "OrdensTelaFixture.h"

#include "app/Tdm.h"
#include "ui/Dialogs.h"
#include "views/CardScrollBox.h"
#include "views/FrameOrdem.h"
#include "views/FrmListarOrdens.h"
#include "views/IncrementalList.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

void OrdensTelaTest::SetUp()
{
    GuiTest::SetUp();
    m_module = std::make_unique<Tdm>();
    dm = m_module.get();
    ASSERT_TRUE(dm->conexao.isConnected());
}

void OrdensTelaTest::TearDown()
{
    GuiTest::TearDown();
    dm = nullptr;
    m_module.reset();
}

void OrdensTelaTest::InserirCliente(int Codigo, const QString& Razao, const QString& Uuid)
{
    dm->conexao.exec(QStringLiteral("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao, Fantasia) "
                                    "VALUES (:e, :c, :u, :r, :r)"),
                     {{QStringLiteral("e"), kEmpresa},
                      {QStringLiteral("c"), Codigo},
                      {QStringLiteral("u"), Uuid},
                      {QStringLiteral("r"), Razao}});
}

QString OrdensTelaTest::InserirOrdem(const TOrdemTeste& Ordem)
{
    static int sequencia = 0;
    const QString uuid = QStringLiteral("{ORDEM-%1}").arg(++sequencia, 4, 10, QLatin1Char('0'));
    const QDateTime criada(QDate::currentDate().addDays(-Ordem.diasAtras), QTime(8, 0).addSecs(Ordem.segundo));
    const QString formato = QStringLiteral("yyyy-MM-dd HH:mm:ss");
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
    lista->setEmpresa_Nome(QStringLiteral("Refrigeração Boa Vista"));
    lista->setFuncionario_uuid(kTecnico);
    lista->setFuncionario_Nome(QStringLiteral("Marcos Pereira"));
    lista->setFuncionario_Cargo(QStringLiteral("Técnico"));
    QObject::connect(lista->Lista(), &TIncrementalList::CargaTerminada, lista, [this] { ++cargas; });
    FrmListarOrdens = lista;
    lista->ShowModal();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(lista));
    EXPECT_TRUE(WaitUntil([&] { return cargas == 1 && !lista->Lista()->CarregandoItens(); }));
    return lista;
}

void OrdensTelaTest::RolarAteOFim(TFrmListarOrdens* Lista)
{
    QScrollBar* barra = Lista->ScrollBoxOrdens->verticalScrollBar();
    barra->setValue(0);
    barra->setValue(barra->maximum());
}

bool OrdensTelaTest::Carregar(TFrmListarOrdens* Lista, bool Append)
{
    bool terminou = false;
    const QMetaObject::Connection c =
        QObject::connect(Lista->Lista(), &TIncrementalList::CargaTerminada, [&] { terminou = true; });
    if (Append)
        RolarAteOFim(Lista);
    else
        Lista->CarregarOrdens(false);
    const bool comecou = Lista->Lista()->CarregandoItens();
    const bool ok = comecou && WaitUntil([&] { return terminou && !Lista->Lista()->CarregandoItens(); });
    QObject::disconnect(c);
    return ok;
}

QStringList OrdensTelaTest::Uuids(TFrmListarOrdens* Lista)
{
    QStringList uuids;
    for (QWidget* card : Lista->ScrollBoxOrdens->Cards())
        uuids << static_cast<TFrameOrdem*>(card)->OrdemUUID();
    return uuids;
}

void OrdensTelaTest::Digitar(QWidget* Campo, const QString& Texto)
{
    for (const QChar c : Texto) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Campo, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Campo, &release);
    }
}

TTvkMessageDialog* OrdensTelaTest::Dialogo()
{
    WaitUntil([] { return TTvkMessageDialog::Visible() != nullptr; });
    return TTvkMessageDialog::Visible();
}
