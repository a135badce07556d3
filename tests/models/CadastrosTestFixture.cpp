/*
 * Shared helpers for the cadastros tests. They print client records readably, filter collected
 * notifications, name the server failures a parameterised suite runs through, and give one text
 * for each failure. Sample clients are written to and read back from the device's SQLite database
 * or the MySQL server with the same insert text. Two fixtures build the environment. The server
 * fixture creates the MySQL database before the data module and tears everything down in reverse
 * order. The local fixture adds the company rows on top of the local database.
 */
#include "CadastrosTestFixture.h"

#include "db/Tdm.h"
#include "models/ConfigLocalModel.h"

#include <QTcpServer>
#include <sstream>

// gtest calls PrintTo to show a TClienteRecord in failure messages. Only the fields listed here
// appear, so records that differ elsewhere print alike.
void PrintTo(const TClienteRecord& c, std::ostream* os)
{
    *os << "{" << c.CodEmp << ", " << c.Codigo << ", " << c.UUID_Cliente.toStdString() << ", "
        << c.Razao.toStdString() << ", created " << DateTimeToSql(c.CreatedOn).toStdString() << ", updated "
        << DateTimeToSql(c.UpdatedOn).toStdString() << ", by " << c.Criado_Por_Disp_Key.toStdString() << ", "
        << c.Fantasia.toStdString() << ", " << c.Cpf_Cnpj.toStdString() << ", " << c.Email_1.toStdString() << "}";
}

namespace cadastros_test {

// Messages in the order they were recorded, with their kinds dropped.
QStringList Notificacoes::textos() const
{
    QStringList out;
    for (const auto& [msg, kind] : lista)
        out << msg;
    return out;
}

// Only the messages of the given kind, in their recorded order.
QStringList Notificacoes::textosDoTipo(TMsgDlgType Kind) const
{
    QStringList out;
    for (const auto& [msg, kind] : lista) {
        if (kind == Kind)
            out << msg;
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, FalhaServidor falha)
{
    switch (falha) {
    case FalhaServidor::PortaFechada:
        return os << "PortaFechada";
    case FalhaServidor::SenhaErrada:
        return os << "SenhaErrada";
    case FalhaServidor::SemPermissao:
        return os << "SemPermissao";
    }
    // Reached only by a value outside the three named failures, which prints nothing.
    return os;
}

// Name generator for parameterised suites. Each test is named by what operator<< prints for its
// parameter, e.g. "SenhaErrada".
std::string NomeDaFalha(const ::testing::TestParamInfo<FalhaServidor>& info)
{
    std::ostringstream os;
    os << info.param;
    return os.str();
}

// One text per failure; for the closed port it is the host SimularFalha points the connection at.
// A value outside the three gives an empty string.
QString TextoDaFalha(FalhaServidor falha)
{
    switch (falha) {
    case FalhaServidor::PortaFechada:
        return QStringLiteral("127.0.0.1");
    case FalhaServidor::SenhaErrada:
        return QStringLiteral("Access denied");
    case FalhaServidor::SemPermissao:
        return QStringLiteral("aplique server/grants.sql");
    }
    return QString();
}

// Writes the company row, then its local configuration. The ASSERT ends only this helper, so a
// caller goes on after a failure here.
void PrepararEmpresaLocal(int EmpresaID)
{
    dm->conexao.exec(QStringLiteral("INSERT INTO empresas (empresa_id, cnpj, nomefantasia) VALUES (:id, :cnpj, :nome)"),
                     {{QStringLiteral("id"), EmpresaID},
                      {QStringLiteral("cnpj"), QStringLiteral("45723174000110")},
                      {QStringLiteral("nome"), QStringLiteral("Tarvik Demonstração")}});
    ASSERT_TRUE(TConfigLocalModel::InserirOuAtualizar(EmpresaID, QStringLiteral("45723174000110")));
}

// Every text derives from Codigo. For 5, the document ends "-05", the phone "3000-0005" and the
// mobile "99000-0005", and odd codes come out deactivated (5 % 2 = 1). Creation and update share
// one UTC moment, and the empty device key is written as NULL.
TClienteRecord ClienteExemplo(int EmpresaID, int Codigo, const QString& Uuid, const QString& Razao)
{
    const QString n = QString::number(Codigo);
    TClienteRecord c;
    c.CodEmp = EmpresaID;
    c.Codigo = Codigo;
    c.Razao = Razao;
    c.Fantasia = QStringLiteral("Fantasia ") + n;
    c.Cpf_Cnpj = QStringLiteral("11.222.333/0001-") + n.rightJustified(2, QLatin1Char('0'));
    c.Rg_Ie = QStringLiteral("IE ") + n;
    c.Cidade = QStringLiteral("São José dos Campos");
    c.UF = QStringLiteral("SP");
    c.Fone = QStringLiteral("(12) 3000-00") + n.rightJustified(2, QLatin1Char('0'));
    c.Celular = QStringLiteral("(12) 99000-00") + n.rightJustified(2, QLatin1Char('0'));
    c.Sit_Desativado = Codigo % 2;
    c.Endereco = QStringLiteral("Rua das Acácias");
    c.End_Numero = n;
    c.Bairro = QStringLiteral("Jardim Satélite");
    c.Complemento = QStringLiteral("Sala ") + n;
    c.Email_1 = QStringLiteral("cliente%1@exemplo.com.br").arg(n);
    c.CreatedOn = QDateTime(QDate(2024, 3, 1), QTime(8, 0, 0), Qt::UTC);
    c.UpdatedOn = c.CreatedOn;
    c.UUID_Cliente = Uuid;
    c.Criado_Por_Disp_Key = QString();
    return c;
}

namespace {

// One insert text for both databases, with named parameters that match the keys
// ParametrosDoExemplo builds.
const QString kInsertCliente = QStringLiteral(
    "INSERT INTO clientes (empresa_id, cliente_id, cliente_uuid, Razao, Fantasia, Cpf_Cnpj, Rg_Ie, Cidade, UF, Fone, "
    "Celular, Sit_Desativado, Endereco, End_Numero, Bairro, Complemento, Email_1, created_on, updated_on, created_by) "
    "VALUES (:empresa_id, :cliente_id, :cliente_uuid, :Razao, :Fantasia, :Cpf_Cnpj, :Rg_Ie, :Cidade, :UF, :Fone, "
    ":Celular, :Sit_Desativado, :Endereco, :End_Numero, :Bairro, :Complemento, :Email_1, :created_on, :updated_on, "
    ":created_by)");

// NULL for an empty text: arranged rows look like rows the back office wrote.
QVariant TextoOuNulo(const QString& s)
{
    return s.isEmpty() ? NullText() : QVariant(s);
}

SqlParams ParametrosDoExemplo(const TClienteRecord& c)
{
    return {{QStringLiteral("empresa_id"), c.CodEmp},
            {QStringLiteral("cliente_id"), c.Codigo},
            {QStringLiteral("cliente_uuid"), c.UUID_Cliente},
            {QStringLiteral("Razao"), c.Razao},
            {QStringLiteral("Fantasia"), c.Fantasia},
            {QStringLiteral("Cpf_Cnpj"), c.Cpf_Cnpj},
            {QStringLiteral("Rg_Ie"), c.Rg_Ie},
            {QStringLiteral("Cidade"), c.Cidade},
            {QStringLiteral("UF"), c.UF},
            {QStringLiteral("Fone"), c.Fone},
            {QStringLiteral("Celular"), c.Celular},
            {QStringLiteral("Sit_Desativado"), c.Sit_Desativado},
            {QStringLiteral("Endereco"), c.Endereco},
            {QStringLiteral("End_Numero"), c.End_Numero},
            {QStringLiteral("Bairro"), c.Bairro},
            {QStringLiteral("Complemento"), c.Complemento},
            {QStringLiteral("Email_1"), c.Email_1},
            {QStringLiteral("created_on"), c.CreatedOn},
            {QStringLiteral("updated_on"), c.UpdatedOn},
            {QStringLiteral("created_by"), TextoOuNulo(c.Criado_Por_Disp_Key)}};
}

// Returns a default-built record when no row has that uuid, otherwise the first row read.
TClienteRecord LerCliente(TDbConnection& conexao, const QString& Uuid)
{
    const TMemTable t = conexao.query(QStringLiteral("SELECT * FROM clientes WHERE cliente_uuid = :uuid"),
                                      {{QStringLiteral("uuid"), Uuid}});
    return t.isEmpty() ? TClienteRecord() : ClienteDaLinha(t, 0);
}

} // namespace

void GravarClienteLocal(const TClienteRecord& Cliente)
{
    SqlParams p = ParametrosDoExemplo(Cliente);
    // An empty uuid is kept as NULL, as on a row the device never gave one.
    p.set(QStringLiteral("cliente_uuid"), TextoOuNulo(Cliente.UUID_Cliente));
    dm->conexao.exec(kInsertCliente, p);
}

void GravarClienteServidor(TMySqlConnection& servidor, const TClienteRecord& Cliente)
{
    servidor.exec(kInsertCliente, ParametrosDoExemplo(Cliente));
}

TClienteRecord LerClienteLocal(const QString& Uuid)
{
    return LerCliente(dm->conexao, Uuid);
}

TClienteRecord LerClienteServidor(TMySqlConnection& servidor, const QString& Uuid)
{
    return LerCliente(servidor, Uuid);
}

void CadastrosServidorTest::SetUp()
{
    REQUIRE_MYSQL();
    // The server database first: the data module reads its settings when it is created.
    db = std::make_unique<MySqlTestDatabase>();
    home = std::make_unique<TempHome>();
    module = std::make_unique<Tdm>();
    // dm is pointed at the module so the helpers that use the global data module reach this one.
    dm = module.get();
    ASSERT_TRUE(dm->conexao.isConnected());
    PrepararEmpresaLocal(kEmpresa);
}

void CadastrosServidorTest::TearDown()
{
    // dm is cleared before the module it points to is destroyed; the rest go in reverse order of
    // creation.
    dm = nullptr;
    module.reset();
    home.reset();
    db.reset();
}

void CadastrosServidorTest::SimularFalha(FalhaServidor falha)
{
    // A copy of the server settings with a 2-second connect timeout, so each simulated failure
    // surfaces quickly.
    MySqlSettings s = db->settings();
    s.connectTimeoutSec = 2;
    if (falha == FalhaServidor::SemPermissao) {
        // The password stays right, but the user loses every privilege on clientes and
        // produto_servico.
        for (const char* tabela : {"clientes", "produto_servico"})
            db->ExecDirect(
                QStringLiteral("REVOKE ALL PRIVILEGES ON `%1`.%2 FROM '%3'@'%'")
                    .arg(s.database, QString::fromLatin1(tabela), s.user));
    } else if (falha == FalhaServidor::SenhaErrada) {
        s.password = QStringLiteral("senha-errada");
    } else {
        // A port that was free a moment ago: nothing answers there.
        QTcpServer livre;
        // Listening without a port lets the system choose a free one, which serverPort then
        // reports.
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        s.host = QStringLiteral("127.0.0.1");
        s.port = livre.serverPort();
        livre.close();
    }
    // The remote connection is closed before the new settings go in, so the next connection is
    // made with them.
    dm->conexao_Remota.close();
    dm->conexao_Remota.setSettings(s);
}

void CadastrosServidorTest::FixarRelogioDoServidor(const QDateTime& quando)
{
    // A session setting: it holds for the device's connection only, until that connection closes.
    dm->conexao_Remota.exec(QStringLiteral("SET timestamp = UNIX_TIMESTAMP(:quando)"),
                            {{QStringLiteral("quando"), quando}});
}

void CadastrosLocalTest::SetUp()
{
    // The base setup runs first, so the local database exists before the company rows go in.
    LocalDbTest::SetUp();
    PrepararEmpresaLocal(kEmpresa);
}

} // namespace cadastros_test
