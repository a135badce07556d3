#pragma once

// A company's fleet against one central database: each device is a data folder of its own with its
// own local file, activated for company 7, and any of the company's technicians runs the
// synchronisation on it, as the synchronisation screen starts it.
#include "EstadoSincronizado.h"

#include "../ui/GuiTestSupport.h"
#include "db/Tdm.h"
#include "support/MySqlTestDatabase.h"
#include "support/TempHome.h"
#include "sync/ResumoSincronizacao.h"

#include <QStringList>
#include <QTemporaryDir>
#include <list>
#include <memory>

// A small PNG picture, different for each seed.
QByteArray Foto(int seed);

class FrotaTest : public GuiTest {
protected:
    static constexpr int kEmpresa = 7;
    static const QString kTecnicoA;
    static const QString kTecnicoB;

    struct Aparelho {
        QTemporaryDir pasta;
        std::unique_ptr<Tdm> modulo;
    };

    void SetUp() override;
    void TearDown() override;

    // A new device, activated, made the current one.
    Aparelho& NovoAparelho();
    // Makes the device the current one: its data folder and its data module.
    void Usar(Aparelho& aparelho);
    // Lets the device go and opens its data folder again, as a new start of the program does.
    void Reiniciar(Aparelho& aparelho);
    // A run of every group by the technician on the device; true when it reported no failure.
    bool Sincronizar(Aparelho& aparelho, const QString& tecnico);

    // An item of the back office on the server.
    void InserirItemServidor(const QString& itemUuid, const QString& ordemUuid, int item, const QString& descricao);
    // The server's order with an item (ordem + "-IT") and a photo (ordem + "-AN"), from the back office.
    void OrdemComItemEFoto(const QString& ordem, int id, const QString& tecnico);
    // An order of the technician made on the current device, with one item and one photo.
    QString CriarOrdemNoAparelho(const QString& tecnico, const QString& descricao);

    QVariant NoServidor(const QString& sql, const SqlParams& params = {});
    QVariant NoAparelho(const QString& sql, const SqlParams& params = {});

    // The device holds what the server holds of the technicians, and nothing is left to send.
    void ConferirEmDia(Aparelho& aparelho, const QStringList& tecnicos);

    std::unique_ptr<MySqlTestDatabase> servidor;
    QStringList falhas;                // every failure the runs reported
    TResumoSincronizacao ultimoResumo; // what the last run did

private:
    TempHome m_home; // gives TARVIK_HOME back as it was
    std::list<Aparelho> m_aparelhos;
};
