#pragma once

#include "db/MemTable.h"
#include "ui/TvkForm.h"
#include "views/ContextoLogin.h"

#include <functional>
#include <optional>

class QLabel;
class TBarraLista;
class TBotaoImagem;
class TCardScrollBox;
class TFiltroBusca;
class TIncrementalList;

// What the client list and the catalogue list share: the toolbar, the search area and the cards
// loaded a page at a time as the user scrolls. Each list opens with the login context of its
// opener; a card's "OK" stores the card's entry in the list's selection and closes it with OK.
class TFrmListarCadastro : public TTvkForm, public TContextoLogin {
    Q_OBJECT
public:
    ~TFrmListarCadastro() override;

    TIncrementalList* Lista() const { return m_lista; }
    TCardScrollBox* ScrollBoxClientes() const { return m_scrollBox; }

protected:
    struct TConfiguracao {
        QString NomeTitulo; // objectName of the title label
        QString Titulo;
        QStringList TiposBusca;
        int TipoInicial = 0;
        int TipoNumerico = -1; // the search type typed on the number pad
        int DistanciaGatilho = 20;
        // Loading thread: the count, and one page with the search text and type of the load.
        std::function<int()> Contar;
        std::function<void(int Offset, int Limite, const QString& Filtro, int Tipo, TMemTable& Tabela)> Pagina;
        // UI thread: one card from a row of the page.
        std::function<void(const TMemTable& Tabela, int Linha)> AdicionarCard;
        QString TextoVazio; // shown when a search finds nothing
    };

    explicit TFrmListarCadastro(TConfiguracao Configuracao, QWidget* parent = nullptr);

    // The loader. A fresh load (Append false) starts from the first page with Filtro and the search
    // type chosen now; the next page keeps the search of the load that started the list, so pages
    // of different searches never mix.
    void Carregar(bool Append, const QString& Filtro);
    QString TextoBusca() const;

    void showEvent(QShowEvent* event) override;

private:
    struct TBusca {
        QString Filtro;
        int Tipo = 0;
    };

    void FormShow();
    void SpeedButton_BuscaOSClick();
    void SpeedButton_MenuPrincipalClick();

    TConfiguracao m_configuracao;
    TFiltroBusca* m_filtro;
    TCardScrollBox* m_scrollBox;
    std::optional<TBusca> m_buscaPedida; // set only while a fresh load is being started
    TBusca m_buscaDaLista;
    TIncrementalList* m_lista;
};
