#pragma once

// Shared arrangements of the order screens' tests: the logged-in technician's orders written as
// the synchronisation or the editor would leave them, and the order list opened over them.

#include "TelaComBancoFixture.h"

#include "db/MemTable.h"

#include <QString>

class TFrmListarOrdens;
class TTvkMessageDialog;

inline const QString kTecnico = QStringLiteral("{5B0C2D1E-7A44-4B0E-9D61-3F2A8C1E0A11}");
inline constexpr int kEmpresa = 1;

struct TOrdemTeste {
    QString descricao{};
    QString status = QStringLiteral("ABERTA");
    int diasAtras = 0; // creation date: today minus this many days
    int segundo = 0;   // orders of one day are created this many seconds after 08:00
    int indicSync = 0;
    bool alterada = false; // changed after its creation
    QString tecnico = kTecnico;
    QString cliente{}; // client UUID; GravarCliente stores client N as "{CLI-N}"
    int id = 0;
    int excluida = 0;
};

class OrdensTelaTest : public TelaComBancoTest {
protected:
    // Stores the order and returns its UUID.
    static QString InserirOrdem(const TOrdemTeste& Ordem);
    static TMemTable LinhaDaOrdem(const QString& Uuid);
    static int TotalDeOrdens();

    // Shows the technician's order list and waits for its first load.
    TFrmListarOrdens* AbrirLista();
    // Starts a load (a fresh one, or the next page by scrolling to the end) and waits for it to
    // end; false when no load started.
    static bool Carregar(TFrmListarOrdens* Lista, bool Append);
    // The cards' order UUIDs, top to bottom.
    static QStringList Uuids(TFrmListarOrdens* Lista);
    // Taps the control of that name inside the widget.
    static void Clicar(QWidget* Dentro, const char* Nome);
    // The message dialog waiting for a press, once it shows.
    static TTvkMessageDialog* Dialogo();

    int cargas = 0; // loads of the list opened by AbrirLista that ended
};
