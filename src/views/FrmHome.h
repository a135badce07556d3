#pragma once

#include "ui/TvkForm.h"
#include "views/ContextoLogin.h"

#include <QPointer>

class QAbstractButton;
class QLabel;
class QScrollArea;
class TTvkDrawer;
class TTvkImage;
class TTvkRectangle;
class THomeMenuEntry;
class TRotuloPendentes;
class TRotuloUltimaSinc;

// The home screen after the login: title, logo and motto, and a drawer menu with the employee's greeting
// and the entries to the order list, the catalogue, the clients, the synchronisation, and the exit.
// Each entry's screen receives the login context this screen was given.
class TFrmMain : public TTvkForm, public TContextoLogin {
    Q_OBJECT
public:
    explicit TFrmMain(QWidget* parent = nullptr);

    QLabel* Label_NomeVendedor() const { return FLabel_NomeVendedor; }
    TTvkDrawer* mtvMenuHome() const { return FmtvMenuHome; }
    TRotuloPendentes* lblAlteracoesPendentes() const { return FlblAlteracoesPendentes; }
    TRotuloUltimaSinc* lblUltimaSincronizacao() const { return FlblUltimaSincronizacao; }

protected:
    // Escape never ends the program: there is nothing beneath this screen to go back to.
    void EscapePressed() override {}
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildToolbar(QWidget* lyt_Tela);
    void BuildMenu();
    void FormCreate();
    void FormShow();
    // The entry's screen closed: what it saved or synchronised changes the pending count and the last run.
    void TelaFechada();
    // What waits to be sent and how the last run ended, read again.
    void AtualizarSituacao();
    TCloseProc AoFecharEntrada();

    void sbtn_OrdensServicoClick();
    void sbtn_ProdutosServicosClick();
    void SpeedButton_ClientesClick();
    void speSincronizarClick();
    void speLogoffClick();

    QAbstractButton* SpeedButton_MenuPrincipal = nullptr;
    TTvkDrawer* FmtvMenuHome = nullptr;
    QLabel* FLabel_NomeVendedor = nullptr;
    TRotuloPendentes* FlblAlteracoesPendentes = nullptr;
    TRotuloUltimaSinc* FlblUltimaSincronizacao = nullptr;
};

extern QPointer<TFrmMain> FrmMain;
