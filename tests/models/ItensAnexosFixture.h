#pragma once

// Shared arrangements for the order items and attachments tests: orders created with plain
// statements, notification recording, and two simulated devices on one test server.
#include "models/BaseModel.h"
#include "support/BytesAleatorios.h"
#include "support/MySqlTestDatabase.h"
#include "support/TempHome.h"

#include <QList>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// An order in the local file of the device in use (dm).
void InserirOrdemLocal(const QString& ordemUuid, int empresaId = 1, const QString& tecnicoUuid = QStringLiteral("{TEC-1}"));

// An order on the test server, numbered by the test.
void InserirOrdemServidor(TMySqlConnection& admin, const QString& ordemUuid, int empresaId = 1,
                          const QString& tecnicoUuid = QStringLiteral("{TEC-1}"));

// The same rows in the same order, compared column by column as text (numbers, dates and bytes alike).
void EsperarMesmasLinhas(const TMemTable& esperado, const TMemTable& obtido, const QStringList& colunas);

// Collects what an operation reported.
class Notificacoes {
public:
    struct Msg {
        QString texto;
        TMsgDlgType tipo;
    };
    TNotificaCallback callback();
    const QList<Msg>& lista() const { return m_lista; }
    QStringList textos(TMsgDlgType tipo) const;
    void limpar() { m_lista.clear(); }

private:
    QList<Msg> m_lista;
};

// One simulated device: its own data folder and data module.
class Dispositivo {
public:
    Dispositivo();
    ~Dispositivo();
    void usar() { dm = m_module.get(); }
    Tdm& modulo() { return *m_module; }

private:
    TempHome m_home;
    std::unique_ptr<Tdm> m_module;
};

// Two devices (A in use at the start) on a fresh server database.
class DoisDispositivosTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the central database unreachable for the device in use, and reachable again
    // (restoring is harmless when it was not taken away).
    void DerrubarServidor();
    void RestaurarServidor();

    // Value of a column of the single row a query returns (admin connection or local file).
    QVariant NoServidor(const QString& sql, const SqlParams& params = {});
    QVariant NoDispositivo(const QString& sql, const SqlParams& params = {});

    std::unique_ptr<MySqlTestDatabase> servidor;
    std::unique_ptr<Dispositivo> a;
    std::unique_ptr<Dispositivo> b;

private:
    std::optional<MySqlSettings> m_configuracaoBoa;
};
