#pragma once

// A bound device (its own data folder and local file, company 7 activated with its employees) on
// a test database of its own, and a driver for the synchronisation screen that records what the
// run showed.
#include "../ui/GuiTestSupport.h"
#include "models/BaseModel.h"
#include "support/MySqlTestDatabase.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

class TfrmSinc;

// A message dialog as it was shown.
struct DialogoVisto {
    QString texto;
    TMsgDlgType tipo;
};

inline bool operator==(const DialogoVisto& a, const DialogoVisto& b)
{
    return a.texto == b.texto && a.tipo == b.tipo;
}

inline void PrintTo(const DialogoVisto& d, std::ostream* os)
{
    *os << "{\"" << d.texto.toStdString() << "\", kind " << int(d.tipo) << "}";
}

// What a confirmed run showed: the overlay texts in order and the dialogs after the confirmation.
struct ExecucaoVista {
    QStringList textos;
    QList<DialogoVisto> dialogos;
};

// Presses "Iniciar Sincronização", answers Yes and waits for the run's final dialog. aoMostrar
// runs on the UI thread for each overlay text while the run waits.
ExecucaoVista Sincronizar(TfrmSinc* tela, const std::function<void(const QString&)>& aoMostrar = {});

// Presses OK on every message still open on the screen and waits until they are gone.
void FecharDialogos(TfrmSinc* tela);

class SincronizacaoTelaTest : public GuiTest {
protected:
    static const QString kTecnico;    // the logged-in technician
    static const QStringList kChaves; // the four group marks

    void SetUp() override;
    void TearDown() override;

    // Shows the synchronisation screen as the home menu opens it; its close result lands in resultado.
    TfrmSinc* AbrirTela();

    QMap<QString, QDateTime> Marcas() const;
    // Freezes the server clock seen by the application's own session.
    void FixarRelogioServidor(const QString& utc);
    // Sends the application's central connection through this local port (a relay), over TLS.
    void UsarPorta(quint16 porta);
    // One run of every group on its own thread, as the synchronisation screen starts it, while this
    // thread's event loop turns. True when it ended without an error; erros gets their texts.
    bool Executar(QStringList* erros = nullptr);

    // Rows arranged on the server as the back office would make them.
    void InserirClienteServidor(const QString& uuid, int id, const QString& razao);
    void InserirProdutoServidor(const QString& uuid, const QString& descricao, double valor);
    void InserirOrdemServidor(const QString& uuid, int id, const QString& descricao);
    void InserirItemServidor(const QString& itemUuid, const QString& ordemUuid, const QString& descricao);
    void InserirAnexoServidor(const QString& itemUuid, const QString& ordemUuid, const QByteArray& arquivo);

    // A new order of the technician on the device, with two items, a photo and both signatures.
    struct OrdemLocal {
        QString uuid;
        QByteArray foto;
        QByteArray assinaturaTec;
        QByteArray assinaturaCli;
    };
    OrdemLocal CriarOrdemCompleta();

    QVariant NoServidor(const QString& sql, const SqlParams& params = {});
    QVariant NoDispositivo(const QString& sql, const SqlParams& params = {});

    std::unique_ptr<MySqlTestDatabase> servidor;
    std::unique_ptr<Tdm> modulo;
    int resultado = -1;

private:
    TempHome m_home;
};

// A small PNG image, different for each seed.
QByteArray PngDeTeste(int seed);
