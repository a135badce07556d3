#pragma once

// One company's fleet for a simulated day: the central database with its technicians, clients and
// catalogue, and 3 to 6 devices, each a data folder of its own with its own local file. One
// device is shared by two technicians, one technician has two devices, and one device's clock may
// run two hours behind.
#include "Sorteio.h"

#include "db/Tdm.h"
#include "support/MySqlTestDatabase.h"
#include "support/RelogioFixo.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

struct TAparelho {
    int indice = 0;
    QTemporaryDir pasta;
    std::unique_ptr<Tdm> modulo;
    QStringList tecnicos;
    MySqlSettings conta; // the device's own account, over TLS through the relays
    int atrasoSegundos = 0; // how far behind the server the device's clock is
    QString nome() const { return QStringLiteral("d%1").arg(indice); }
};

class TFrota {
public:
    static constexpr int kEmpresa = 7;

    TFrota(TSorteio& Sorteio, bool RelogioAtrasado);
    ~TFrota();
    TFrota(const TFrota&) = delete;
    TFrota& operator=(const TFrota&) = delete;

    TMySqlConnection& retaguarda() { return m_servidor->admin(); }
    quint16 portaServidor() const { return quint16(m_servidor->settings().port); }
    std::vector<std::unique_ptr<TAparelho>>& aparelhos() { return m_aparelhos; }
    const QStringList& tecnicos() const { return m_tecnicos; }
    const QStringList& clientes() const { return m_clientes; }
    // Where the models of the screens work now: the device's folder and file, under its clock.
    void Usar(TAparelho& Aparelho);
    QString chaveDispositivo(TAparelho& Aparelho);

private:
    std::unique_ptr<MySqlTestDatabase> m_servidor;
    std::vector<std::unique_ptr<TAparelho>> m_aparelhos;
    QStringList m_tecnicos;
    QStringList m_clientes;
    std::optional<RelogioFixo> m_relogio;
};
