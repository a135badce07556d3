/*
 * Test fixture for screens backed by a real local database. SetUp builds a temporary home folder
 * and its data module, and seeds company 1. Every Gravar* helper writes its rows under that
 * company. The free functions drive a TIncrementalList as a user would, then wait for the page
 * load that each action starts.
 */
#include "TelaComBancoFixture.h"

#include "views/IncrementalList.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

void TelaComBancoTest::SetUp()
{
    GuiTest::SetUp();
    // The temporary home is made before the data module, and TearDown releases them in the reverse
    // order.
    home = std::make_unique<TempHome>();
    module = std::make_unique<Tdm>();
    dm = module.get();
    ASSERT_TRUE(dm->conexao.isConnected());
    // Company 1 must exist before any other row, since every helper below writes empresa_id 1.
    dm->conexao.exec(QStringLiteral("INSERT INTO empresas (empresa_id, cnpj, nomefantasia) VALUES (1, "
                                    "'45723174000110', 'Frio Norte Climatização')"));
}

void TelaComBancoTest::TearDown()
{
    GuiTest::TearDown(); // the screens go before their database
    // dm is cleared before the module it points into is destroyed, so no test can reach a freed
    // module through it.
    dm = nullptr;
    module.reset();
    home.reset();
}

void TelaComBancoTest::GravarCliente(const Cliente& c)
{
    // Derived fields follow Codigo: for Codigo 42 the uuid is "{CLI-42}" and End_Numero is "142".
    // The state, phones, address and timestamps are the same for every client.
    dm->conexao.exec(
        QStringLiteral("INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao, Fantasia, Cpf_Cnpj, Cidade, "
                       "UF, Fone, Celular, Sit_Desativado, Endereco, End_Numero, Bairro, created_on, updated_on) "
                       "VALUES (1, :codigo, :uuid, :razao, :fantasia, :cnpj, :cidade, 'SP', '(19) 3232-4100', "
                       "'(19) 99812-3344', 0, 'Rua Barão de Jaguara', :numero, 'Centro', '2024-05-02 08:15:00', "
                       "'2024-05-14 09:32:00')"),
        {{QStringLiteral("codigo"), c.Codigo},
         {QStringLiteral("uuid"), QStringLiteral("{CLI-%1}").arg(c.Codigo)},
         {QStringLiteral("razao"), c.Razao},
         {QStringLiteral("fantasia"), c.Fantasia},
         {QStringLiteral("cnpj"), c.CpfCnpj},
         {QStringLiteral("cidade"), c.Cidade},
         {QStringLiteral("numero"), QString::number(100 + c.Codigo)}});
}

void TelaComBancoTest::GravarProduto(const QString& Uuid, const QString& Tipo, const QString& Descricao, double Valor,
                                     const QVariant& Ativo)
{
    dm->conexao.exec(QStringLiteral("INSERT INTO produto_servico (empresa_id, prodserver_uuid, tipo, descricao, "
                                    "valor_unitario, ativo) VALUES (1, :uuid, :tipo, :descricao, :valor, :ativo)"),
                     {{QStringLiteral("uuid"), Uuid},
                      {QStringLiteral("tipo"), Tipo},
                      {QStringLiteral("descricao"), Descricao},
                      {QStringLiteral("valor"), Valor},
                      {QStringLiteral("ativo"), Ativo}});
}

void TelaComBancoTest::GravarCatalogo()
{
    GravarProduto(QStringLiteral("{PS-01}"), QStringLiteral("produto"),
                  QStringLiteral("Compressor rotativo 12.000 BTUs"), 1290);
    GravarProduto(QStringLiteral("{PS-02}"), QStringLiteral("produto"), QStringLiteral("Filtro secador 1/4\""), 38.9);
    GravarProduto(QStringLiteral("{PS-03}"), QStringLiteral("produto"), QStringLiteral("Gás refrigerante R-410A (kg)"),
                  89.5);
    GravarProduto(QStringLiteral("{PS-04}"), QStringLiteral("servico"),
                  QStringLiteral("Instalação de split 12.000 BTUs"), 450);
    GravarProduto(QStringLiteral("{PS-05}"), QStringLiteral("servico"),
                  QStringLiteral("Limpeza e higienização de ar-condicionado"), 180);
}

void TelaComBancoTest::GravarOrdem(const QString& Uuid, const QString& Status)
{
    // Every order points at client {CLI-42} and technician {TEC-1}. A client row with that uuid
    // exists only if a test also calls GravarCliente with Codigo 42.
    dm->conexao.exec(
        QStringLiteral("INSERT INTO ordem_servico (id, empresa_id, ordem_uuid, cliente_uuid, tecnico_uuid, "
                       "status, descricao, created_by, Indic_Sync) VALUES (0, 1, :uuid, '{CLI-42}', "
                       "'{TEC-1}', :status, 'Manutenção preventiva', 'dispositivo', 0)"),
        {{QStringLiteral("uuid"), Uuid}, {QStringLiteral("status"), Status}});
}

QVariant TelaComBancoTest::Ler(const QString& sql, const QString& uuid)
{
    // An empty uuid binds no parameters, so the SQL must then have no :uuid placeholder.
    return dm->conexao.scalar(sql, uuid.isEmpty() ? SqlParams{} : SqlParams{{QStringLiteral("uuid"), uuid}});
}

bool EsperarCarga(TIncrementalList* lista)
{
    return WaitUntil([lista] { return !lista->CarregandoItens(); });
}

bool RolarAteOFim(TCardScrollBox* scrollBox, TIncrementalList* lista)
{
    // Moving to 0 first makes the jump to maximum a real change of value, so the scroll reaches
    // the list even when the bar already sat at the end.
    QScrollBar* barra = scrollBox->verticalScrollBar();
    barra->setValue(0);
    barra->setValue(barra->maximum());
    // No load running right after the scroll means the scroll asked for no new page, and the
    // function returns without waiting.
    if (!lista->CarregandoItens())
        return false;
    EXPECT_TRUE(EsperarCarga(lista));
    return true;
}

void Buscar(QWidget* tela, TIncrementalList* lista, int Tipo, const QString& Texto)
{
    // The widgets are found by object name on the given screen. The three steps run in the order a
    // user would perform them.
    Escolher(tela->findChild<QComboBox*>(QStringLiteral("ComboBox_TipoBusca")), Tipo);
    Digitar(tela->findChild<QLineEdit*>(QStringLiteral("Edit_BuscaOs")), Texto);
    Tocar(tela->findChild<QWidget*>(QStringLiteral("SpeedButton_BuscaOS")));
    EXPECT_TRUE(EsperarCarga(lista));
}
