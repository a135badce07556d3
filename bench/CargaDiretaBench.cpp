// The baseline of the synchronisation benchmark: the same 2,000 orders, 10,000 items and 200
// photographs of 1 MB written straight into the server by the fastest plain means of the MariaDB
// client: one multi-row INSERT per table, sent as text, photographs included.
#include "BancoCentral.h"
#include "CargaOrdens.h"
#include "Medicao.h"

#include "controllers/DispositivoController.h"
#include "db/RemoteConfig.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUuid>

#include <mysql.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Owns one raw MariaDB client handle for the baseline's statements; the handle is closed in the
// destructor, and copying is deleted so that it is closed only once.
class TClienteDireto {
public:
    TClienteDireto()
    {
        const MySqlSettings s = RemoteDatabaseSettings();
        FMysql = mysql_init(nullptr);
        // A 1 GiB packet limit lets the photographs' statement, about 200 MB of escaped bytes in a
        // single INSERT, leave the client whole.
        const unsigned long pacote = 1024ul * 1024ul * 1024ul;
        mysql_optionsv(FMysql, MYSQL_OPT_MAX_ALLOWED_PACKET, &pacote);
        mysql_optionsv(FMysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        // A failed connection throws with the client's error text, so no object is left holding an
        // unconnected handle.
        if (!mysql_real_connect(FMysql, s.host.toUtf8().constData(), s.user.toUtf8().constData(),
                                s.password.toUtf8().constData(), s.database.toUtf8().constData(), unsigned(s.port),
                                nullptr, 0))
            Falhar();
    }
    TClienteDireto(const TClienteDireto&) = delete;
    TClienteDireto& operator=(const TClienteDireto&) = delete;
    ~TClienteDireto() { mysql_close(FMysql); }

    void Executar(const QByteArray& sql)
    {
        // The statement goes with its explicit length, so NUL bytes inside a binary literal do not
        // cut it short; no result is read, because every statement sent is an INSERT.
        if (mysql_real_query(FMysql, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
            Falhar();
    }

    // A quoted literal; bytes go in as _binary so the connection's character set leaves them alone.
    void Texto(QByteArray& sql, const QString& valor) { Literal(sql, valor.toUtf8(), "'"); }
    void Binario(QByteArray& sql, const QByteArray& valor) { Literal(sql, valor, "_binary'"); }

private:
    // Escapes straight into the statement's buffer. The worst case is 2n+1 bytes, since the escape
    // can double every byte and it writes a terminating NUL; the buffer is then cut to the length
    // written. For the value a'b (3 bytes), 7 bytes are reserved, a\'b (4 bytes) is written, and
    // the size becomes inicio + 4, after which the closing quote is appended.
    void Literal(QByteArray& sql, const QByteArray& valor, const char* abertura)
    {
        sql += abertura;
        const qsizetype inicio = sql.size();
        sql.resize(inicio + 2 * valor.size() + 1);
        const unsigned long escrito = mysql_real_escape_string(FMysql, sql.data() + inicio, valor.constData(),
                                                               static_cast<unsigned long>(valor.size()));
        sql.resize(inicio + qsizetype(escrito));
        sql += '\'';
    }

    // The connection's last error becomes the exception's message; the caller in main prints it.
    [[noreturn]] void Falhar() { throw std::runtime_error(mysql_error(FMysql)); }

    MYSQL* FMysql = nullptr;
};

QString Numero(double valor)
{
    // Seventeen significant digits make a double read back as exactly the same value, so the
    // server stores the prices and quantities the device would send.
    return QString::number(valor, 'g', 17);
}

QString NovoUuid()
{
    // Braced and upper-case, in the same form as kTecnicoDemo.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// The rows the device would have sent, as the text of three statements.
struct TCargaSql {
    QByteArray Ordens;
    QByteArray Itens;
    QByteArray Anexos;
};

// Builds the three multi-row statements from the 1x load. Order uuids are made once and reused, so
// that each order's items and photograph point at it. Ids run from primeiroId, and every timestamp
// is the single UTC moment taken at the start.
TCargaSql MontarCarga(TClienteDireto& cliente, const carga::TCadastro& cadastro, int primeiroId)
{
    const QString chave = TDispositivoController::GetDispositivoKey(kEmpresaDemo);
    const QString agora = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QStringList uuids;
    for (int o = 0; o < carga::kOrdensBase; ++o)
        uuids << NovoUuid();
    // Appends each value as a quoted literal followed by a comma. The caller either turns the last
    // comma into ')' or appends the numeric columns after it.
    const auto textos = [&cliente](QByteArray& sql, std::initializer_list<QString> valores) {
        for (const QString& valor : valores) {
            cliente.Texto(sql, valor);
            sql += ',';
        }
    };

    TCargaSql c;
    c.Ordens = "INSERT INTO ordem_servico (id, empresa_id, ordem_uuid, cliente_uuid, tecnico_uuid, status, "
               "descricao, created_on, created_by, updated_on) VALUES ";
    for (int o = 0; o < carga::kOrdensBase; ++o) {
        // Only the first row goes in without a leading comma.
        c.Ordens +=
            (o ? ",(" : "(") + QByteArray::number(primeiroId + o) + ',' + QByteArray::number(kEmpresaDemo) + ',';
        textos(c.Ordens, {uuids.at(o), carga::ClienteDaOrdem(cadastro, o), kTecnicoDemo, QStringLiteral("ABERTA"),
                          carga::DescricaoOrdem(o), agora, chave, agora});
        // Replaces the comma left by the last text value.
        c.Ordens.back() = ')';
    }

    c.Itens = "INSERT INTO ordem_servico_itens (item, item_uuid, ordem_uuid, prodserver_uuid, tipo, descricao, "
              "created_on, updated_on, valor_unitario, quantidade) VALUES ";
    for (int o = 0; o < carga::kOrdensBase; ++o) {
        for (int i = 0; i < carga::kItensPorOrdem; ++i) {
            const carga::TItem item = carga::ItemDaOrdem(cadastro, o, i);
            // The row is the first one only when o and i are both zero; item numbers run from 1 to
            // kItensPorOrdem within each order.
            c.Itens += ((o || i) ? ",(" : "(") + QByteArray::number(i + 1) + ',';
            textos(c.Itens, {NovoUuid(), uuids.at(o), item.Produto.Uuid, item.Produto.Tipo, item.Produto.Descricao,
                             agora, agora});
            c.Itens += Numero(item.Produto.ValorUnitario).toLatin1() + ',' + Numero(item.Quantidade).toLatin1() + ')';
        }
    }

    c.Anexos = "INSERT INTO ordem_servico_anexos (item, item_uuid, ordem_uuid, tipo, descricao, created_on, "
               "updated_on, arquivo_anexo) VALUES ";
    // Reserves 10% above the raw photo bytes, because escaping the random bytes makes the
    // statement longer than the data.
    c.Anexos.reserve(carga::kBytesAnexos * 11 / 10);
    for (int o = 0, n = 0; o < carga::kOrdensBase; ++o) {
        // At scale 1 the step is 2000 / 200 = 10, so orders 0, 10, …, 1990 get a photograph: 200
        // in all, each with item number 1.
        if (!carga::TTamanho{}.OrdemTemAnexo(o))
            continue;
        // n counts the photographs written so far, which decides the leading comma, since the
        // skipped orders leave gaps in o.
        c.Anexos += n++ ? ",(1," : "(1,";
        textos(c.Anexos, {NovoUuid(), uuids.at(o), QStringLiteral("foto"), carga::DescricaoAnexo(o), agora, agora});
        cliente.Binario(c.Anexos, carga::Anexo(o));
        c.Anexos += ')';
    }
    return c;
}

void Executar()
{
    auto servidor = ConexaoAdministrativa();
    const carga::TCadastro cadastro = carga::LerCadastro(*servidor);
    // The first free order number for the company; on an empty table COALESCE makes it 1.
    const int primeiroId = servidor
                               ->scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM ordem_servico "
                                                       "WHERE empresa_id = :emp"),
                                        {{QStringLiteral("emp"), kEmpresaDemo}})
                               .toInt();

    // The statements are ready before the clock starts, as the device's rows are before a run: what
    // is timed is the server taking them.
    TClienteDireto cliente;
    // The escaping needs the live connection, so the client is connected before the statements are
    // built.
    const TCargaSql sql = MontarCarga(cliente, cadastro, primeiroId);

    const TAtividadeServidor antes = TAtividadeServidor::Ler(*servidor);
    const TMedicao medicao;
    // Orders first, then items, then photographs, each as one round trip on the same connection.
    for (const QByteArray* comando : {&sql.Ordens, &sql.Itens, &sql.Anexos})
        cliente.Executar(*comando);
    TResultado r =
        medicao.Encerrar(QStringLiteral("base"), QStringLiteral("base: um INSERT de várias linhas por tabela"));
    const TAtividadeServidor atividade = TAtividadeServidor::Ler(*servidor) - antes;

    // The check relies on the descriptions DescricaoAnexo gives; the sum must be exactly 200 ×
    // 1,000,000 bytes.
    const qint64 gravadas = servidor
                                ->scalar(QStringLiteral("SELECT SUM(LENGTH(arquivo_anexo)) FROM ordem_servico_anexos "
                                                        "WHERE descricao LIKE 'Foto do equipamento da OS %'"))
                                .toLongLong();
    if (gravadas != carga::kBytesAnexos)
        throw std::runtime_error("the server does not hold every photograph byte");
    // Rows are the server's handler counters, and bytes are what the server received, so the
    // figures are taken the same way as the synchronisation runs'.
    r.Linhas = atividade.LinhasGravadas;
    r.Bytes = atividade.BytesRecebidos;
    r.Nota = atividade.Descricao();
    ImprimirResultado(r);
}

} // namespace

int main(int argc, char** argv)
{
    // Unlike the other benchmarks, this one runs in a plain application object without a device
    // data module, and any exception ends it with status 1.
    QCoreApplication app(argc, argv);
    try {
        Executar();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "CargaDiretaBench: %s\n", e.what());
        return 1;
    }
    return 0;
}
