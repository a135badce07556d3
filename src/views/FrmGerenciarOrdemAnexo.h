#pragma once

#include "ui/TvkForm.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>

#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class TAudioVisualControl;
class TTvkButton;
class TTvkImage;
class TTvkRectangle;
struct TConteudoAnexo;

// Adds a photograph, a PDF document or a voice recording to a service order (Acao 1), or shows
// one stored attachment (Acao 0): the picture, the PDF's first page, or the recording played at once.
class TFrmGerenciarOrdemAnexo : public TTvkForm {
    Q_OBJECT
public:
    explicit TFrmGerenciarOrdemAnexo(QWidget* parent = nullptr);
    ~TFrmGerenciarOrdemAnexo() override;

    int Acao() const { return FAcao; }
    void setAcao(int acao) { FAcao = acao; }
    QString OrdemUUID() const { return FOrdemUUID; }
    void setOrdemUUID(const QString& uuid) { FOrdemUUID = uuid; }
    QString ItemUUID() const { return FItemUUID; }
    void setItemUUID(const QString& uuid) { FItemUUID = uuid; }

    // The bytes that will be saved or that are being shown.
    const QByteArray& Arquivo() const { return FFileStrm; }
    QString TempAudioPath() const { return FTempAudioPath; }
    TAudioVisualControl* Audio() const { return FAudio.get(); }
    // A file is being read, prepared or saved on a worker thread.
    bool Ocupado() const { return m_tarefas > 0; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the full-window picture, or else does what the back arrow does.
    void EscapePressed() override;

private:
    void Construir();
    QWidget* ConstruirTipo();
    QWidget* ConstruirDescricao();
    QWidget* ConstruirCarregar();
    QWidget* ConstruirVisualizacao();
    QWidget* ConstruirBotoes();

    void FormShow();
    void cbbxTipoArquivoChange(int index);
    void sbtn_CarregarArquivoClick();
    void CarregarDoDialogo(const QString& filtro, const QString& tipo);
    void ArquivoCarregado(const QString& fileName, const QString& tipo, const TConteudoAnexo& conteudo);
    void Preview(const QString& tipo, const TConteudoAnexo& conteudo);
    void MostrarPaginaPdf(const TConteudoAnexo& conteudo);
    // The stored size of the photo under its preview ("1,2 MB").
    void MostrarTamanho(const TConteudoAnexo& conteudo);
    void btnSalvarClick();
    void AudioFechado(const QString& NomeArquivo);
    void CarregarAnexo();
    void AnexoCarregado(const QString& tipo, const TConteudoAnexo& conteudo);
    void FecharConformeAcao();
    // The back arrow: leaves, asking first when a chosen file or a typed description would be lost.
    void Voltar();
    // A new attachment with a chosen file or a typed description that is not saved yet.
    bool TemAlteracoes() const;
    void img_ViewImagemDblClick();
    void FecharViewImagem();
    void Trabalhar(const QString& status, std::function<TConteudoAnexo()> work,
                   std::function<void(const TConteudoAnexo&)> done);
    QString TipoSelecionado() const;

    int FAcao = 0;
    QString FOrdemUUID;
    QString FItemUUID;
    QByteArray FFileStrm;
    QString FTempAudioPath;
    std::unique_ptr<TAudioVisualControl> FAudio;
    QPointer<TTvkRectangle> rct_FundoViewImagem;
    QPointer<QWidget> Lyt_FundoViewImagem;

    QComboBox* cbbxTipoArquivo = nullptr;
    QComboBox* cbbx_LibraryOrCamera = nullptr;
    QPlainTextEdit* mm_Descricao = nullptr;
    TTvkButton* sbtn_CarregarArquivo = nullptr;
    QLabel* lblViewtipofile = nullptr;
    QWidget* lyt_ViewFoto = nullptr;
    TTvkImage* img_ViewImagem = nullptr;
    QWidget* lyt_ViewPDF = nullptr;
    TTvkImage* img_ViewPDF = nullptr;
    QWidget* lyt_ViewAudio = nullptr;
    TTvkImage* img_ViewAudio = nullptr;
    QWidget* lyt_ControleMediaPlay = nullptr;
    TTvkButton* btnCancelar = nullptr;
    TTvkButton* btnSalvar = nullptr;

    QImage m_imagem; // the buffer's picture, for the full-window viewer
    bool m_mostrado = false;
    int m_tarefas = 0;
    bool m_fecharAoTerminar = false; // closed by the window while a task ran
};

extern QPointer<TFrmGerenciarOrdemAnexo> FrmGerenciarOrdemAnexo;
