#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QLabel;
class QProgressBar;
class QWidget;
class TAudioPlayer;
class TFloatAnimation;
class TTvkImage;
class TTvkRectangle;

// Told which file the overlay was working on when the user closed it.
using TNotifyClosed = std::function<void(QObject* Sender, const QString& NomeArquivo)>;

// The voice recorder and player drawn over a form: a dark backdrop slides up, a white card offers
// the microphone (record) or the play button with a progress bar, a red trash discards the
// recording and a round close button at the top ends it and reports the file through Onclosed.
class TAudioVisualControl : public QObject {
    Q_OBJECT
public:
    // pai: the form to cover; the active form when none is given.
    explicit TAudioVisualControl(QWidget* pai = nullptr);
    ~TAudioVisualControl() override;

    // Opens the overlay on the file: plays it when it exists, otherwise offers to record it.
    // Listen-only on a missing file raises "Arquivo de mídia não encontrado." and stays closed.
    void abrir(const QString& arquivo = {});
    // Plays the file without opening the overlay.
    void ouvir(const QString& arquivo = {});
    // Slides the overlay out; stops nothing and reports nothing.
    void fechar();

    bool SomenteLeitura() const { return FSomenteLeitura; }
    void setSomenteLeitura(bool somenteLeitura) { FSomenteLeitura = somenteLeitura; }
    QString nomeArquivo() const { return FnomeArquivo; }
    // Also creates the file's folder when it is missing.
    void setNomeArquivo(const QString& nome);
    QWidget* Parent() const { return Fparent; }
    // Closes an overlay that is showing, then covers the new form (or the active form).
    void SetParent(QWidget* pai);
    const TNotifyClosed& Onclosed() const { return FOnclosed; }
    void setOnclosed(TNotifyClosed onClosed) { FOnclosed = std::move(onClosed); }

    TAudioPlayer* Audio() const { return m_audio; }
    // The overlay's root: visible exactly while the overlay is attached to the form.
    QWidget* Overlay() const { return lyMain; }
    float CountExibition() const { return countExibition; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Construir();
    void ConstruirCartao();
    void ConfigurarEAnexar();
    void Relayout();
    void LayoutCartao();
    void PosicionarDicas();
    void AnimarFundo(bool abrindo);
    void AnimarDicas(bool entrando);
    void MostrarLixeira(bool mostrar);
    void AparenciaGravando();
    void AparenciaPronta();
    void MostrarGravador();

    void GravacaoClick();
    void Descartar();
    void PrepararArquivo();
    void Tocar();
    void FecharClick();
    void VoltarPressionado();
    void FalhaAoTocar(const QString& mensagem);

    void TomarEventosDoFormulario();
    void DevolverEventosDoFormulario();

    float countExibition = 0;
    QStringList FImgList;
    TTvkRectangle* btnFechar = nullptr;
    TAudioPlayer* m_audio = nullptr;
    QPointer<QWidget> lyMain;
    TTvkRectangle* rcFundo = nullptr;
    TFloatAnimation* flFundo = nullptr;
    TTvkRectangle* rcCentro = nullptr;
    TTvkRectangle* rcInfo = nullptr;
    QLabel* lbInfo = nullptr;
    TFloatAnimation* flInfo = nullptr;
    TTvkRectangle* rcInfoExc = nullptr;
    QLabel* lbInfoExc = nullptr;
    TFloatAnimation* flInfoExc = nullptr;
    TTvkRectangle* btnExclusao = nullptr;
    TTvkImage* imgExclusao = nullptr;
    QLabel* lbExclusao = nullptr;
    TTvkRectangle* lyGravacao = nullptr;
    TTvkRectangle* btnGravacao = nullptr;
    TTvkImage* imgGravacao = nullptr;
    QLabel* lbGravacao = nullptr;
    QWidget* lyPlay = nullptr;
    TTvkRectangle* btnPlay = nullptr;
    TTvkImage* imgPlay = nullptr;
    QProgressBar* pgPlay = nullptr;
    QString FnomeArquivo;
    QPointer<QWidget> Fparent;
    bool FSomenteLeitura = false;
    TNotifyClosed FOnclosed;

    // Positions of the tips along the card, as the card's own coordinates.
    double m_infoX = 0;
    double m_infoExcX = 0;
    bool m_fundoAbrindo = false;
    // The form's events are taken over between abrir and fechar.
    QPointer<QWidget> m_formularioTomado;
};
