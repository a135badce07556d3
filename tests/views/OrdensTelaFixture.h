#pragma once

// Shared arrangements of the order screens' tests: a data folder with its local database, the
// logged-in technician's orders and clients written as the synchronisation would leave them.

#include "ui/GuiTestSupport.h"

#include "db/MemTable.h"
#include "support/TempHome.h"

#include <QString>
#include <memory>

class TFrmListarOrdens;
class TTvkMessageDialog;

inline const QString kTecnico = QStringLiteral("{5B0C2D1E-7A44-4B0E-9D61-3F2A8C1E0A11}");
inline constexpr int kEmpresa = 3;

struct TOrdemTeste {
    QString descricao{};
    QString status = QStringLiteral("ABERTA");
    int diasAtras = 0; // creation date: today minus this many days
    int segundo = 0;   // orders of one day are created this many seconds after 08:00
    int indicSync = 0;
    bool alterada = false; // changed after its creation
    QString tecnico = kTecnico;
    QString cliente{}; // client UUID
    int id = 0;
    int excluida = 0;
};

class OrdensTelaTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void InserirCliente(int Codigo, const QString& Razao, const QString& Uuid);
    // Stores the order and returns its UUID.
    static QString InserirOrdem(const TOrdemTeste& Ordem);
    static TMemTable LinhaDaOrdem(const QString& Uuid);
    static int TotalDeOrdens();

    // Shows the technician's order list and waits for its first load.
    TFrmListarOrdens* AbrirLista();
    // Starts a load (a fresh one, or the next page by scrolling to the end) and waits for it to
    // end; false when no load started.
    static bool Carregar(TFrmListarOrdens* Lista, bool Append);
    static void RolarAteOFim(TFrmListarOrdens* Lista);
    // The cards' order UUIDs, top to bottom.
    static QStringList Uuids(TFrmListarOrdens* Lista);
    // Types the text key by key, accents included.
    static void Digitar(QWidget* Campo, const QString& Texto);
    // The message dialog waiting for a press, once it shows.
    static TTvkMessageDialog* Dialogo();

    int cargas = 0; // loads of the list opened by AbrirLista that ended

private:
    TempHome m_home;
    std::unique_ptr<Tdm> m_module;
};
