/*
 * Seeds orders with plain SQL, either in the local file of whichever device the global dm points
 * to or on the server through the admin connection, and compares two in-memory tables cell by
 * cell. It also records notifications and runs two simulated devices against one server database.
 * The fixture creates the server database, then devices A and B, and makes A current. Teardown
 * releases them in the reverse order. DerrubarServidor and RestaurarServidor change the remote
 * settings of the device dm points to at call time, and keep the good settings between the two
 * calls.
 */
#include "ItensAnexosFixture.h"

void InserirOrdemLocal(const QString& ordemUuid, int empresaId, const QString& tecnicoUuid)
{
    // The row gets id 0, Indic_Sync 0 and created_by 'dispositivo', the shape of an order made on
    // the device, with a fixed client '{CLI-1}'.
    dm->conexao.exec(QStringLiteral("INSERT INTO ordem_servico (id, empresa_id, ordem_uuid, cliente_uuid, tecnico_uuid, "
                                    "status, descricao, created_by, Indic_Sync) VALUES (0, :empresa_id, :ordem_uuid, "
                                    "'{CLI-1}', :tecnico_uuid, 'ABERTA', 'Ordem de teste', 'dispositivo', 0)"),
                     {{QStringLiteral("empresa_id"), empresaId},
                      {QStringLiteral("ordem_uuid"), ordemUuid},
                      {QStringLiteral("tecnico_uuid"), tecnicoUuid}});
}

void InserirOrdemServidor(TMySqlConnection& admin, const QString& ordemUuid, int empresaId, const QString& tecnicoUuid)
{
    // The id is the next number within the company. With ids 1 and 3 present for empresa 1, the
    // new row gets 4. A company with no orders gets 1 through COALESCE.
    admin.exec(QStringLiteral("INSERT INTO ordem_servico (empresa_id, id, ordem_uuid, cliente_uuid, tecnico_uuid, status, "
                              "descricao) SELECT :empresa_id, COALESCE(MAX(id), 0) + 1, :ordem_uuid, '{CLI-1}', "
                              ":tecnico_uuid, 'ABERTA', 'Ordem de teste' FROM ordem_servico WHERE empresa_id = :empresa_id"),
               {{QStringLiteral("empresa_id"), empresaId},
                {QStringLiteral("ordem_uuid"), ordemUuid},
                {QStringLiteral("tecnico_uuid"), tecnicoUuid}});
}

void EsperarMesmasLinhas(const TMemTable& esperado, const TMemTable& obtido, const QStringList& colunas)
{
    // ASSERT returns from this function when the counts differ, so the loop below never reads a
    // row past the end of the shorter table.
    ASSERT_EQ(obtido.rowCount(), esperado.rowCount());
    // Detects a QByteArray cell so binary values are compared byte for byte instead of through
    // text conversion.
    const auto bytes = [](const TMemTable& t, int r, const QString& c) {
        return t.value(r, c).metaType().id() == QMetaType::QByteArray;
    };
    for (int r = 0; r < esperado.rowCount(); ++r) {
        for (const QString& c : colunas) {
            // If either side holds bytes, both sides are compared as bytes. Otherwise they are
            // compared as text, so an integer 5 and a string "5" count as equal. The null flags
            // must agree as well.
            const bool iguais = bytes(esperado, r, c) || bytes(obtido, r, c)
                                    ? esperado.asBytes(r, c) == obtido.asBytes(r, c)
                                    : esperado.asString(r, c) == obtido.asString(r, c);
            // Each value is cut to 60 characters so a failing large blob does not flood the
            // output.
            EXPECT_TRUE(iguais && esperado.isNull(r, c) == obtido.isNull(r, c))
                << "row " << r << " column " << c.toStdString() << ": expected \""
                << esperado.asString(r, c).left(60).toStdString() << "\", got \""
                << obtido.asString(r, c).left(60).toStdString() << "\"";
        }
    }
}

TNotificaCallback Notificacoes::callback()
{
    // The lambda captures this, so it must not be called after the Notificacoes object is gone.
    // Messages are appended in the order they arrive.
    return [this](const QString& texto, TMsgDlgType tipo) { m_lista.append({texto, tipo}); };
}

QStringList Notificacoes::textos(TMsgDlgType tipo) const
{
    QStringList out;
    for (const Msg& m : m_lista) {
        if (m.tipo == tipo)
            out << m.texto;
    }
    return out;
}

// m_home is declared before m_module, so the device's folder exists before its data module is
// built and is removed only after the module is destroyed.
Dispositivo::Dispositivo() : m_module(std::make_unique<Tdm>()) {}

Dispositivo::~Dispositivo()
{
    // dm is cleared only when it points at this device, so destroying the inactive device leaves
    // the current one in place.
    if (dm == m_module.get())
        dm = nullptr;
}

void DoisDispositivosTest::SetUp()
{
    REQUIRE_MYSQL();
    servidor = std::make_unique<MySqlTestDatabase>();
    a = std::make_unique<Dispositivo>();
    b = std::make_unique<Dispositivo>();
    a->usar();
}

void DoisDispositivosTest::TearDown()
{
    // Devices go first, while the server database they point at still exists.
    b.reset();
    a.reset();
    servidor.reset();
}

void DoisDispositivosTest::DerrubarServidor()
{
    // The working settings are saved so RestaurarServidor can put them back.
    m_configuracaoBoa = dm->conexao_Remota.settings();
    MySqlSettings morto = *m_configuracaoBoa;
    morto.host = QStringLiteral("127.0.0.1");
    morto.port = 1; // nothing listens there: the connection is refused at once
    // Closing before the swap makes the next remote use connect with the unreachable settings
    // instead of reusing an open link.
    dm->conexao_Remota.close();
    dm->conexao_Remota.setSettings(morto);
}

void DoisDispositivosTest::RestaurarServidor()
{
    // With nothing saved this does nothing. The reset below makes a second restore a no-op too.
    if (m_configuracaoBoa)
        dm->conexao_Remota.setSettings(*m_configuracaoBoa);
    m_configuracaoBoa.reset();
}

QVariant DoisDispositivosTest::NoServidor(const QString& sql, const SqlParams& params)
{
    return servidor->admin().scalar(sql, params);
}

QVariant DoisDispositivosTest::NoDispositivo(const QString& sql, const SqlParams& params)
{
    // This goes through dm, so after switching devices it reads the file of the device now in use.
    return dm->conexao.scalar(sql, params);
}
