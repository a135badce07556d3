#include "app/FrmSplash.h"

#include "common/Pausa.h"
#include "db/Tdm.h"
#include "db/cConfigDB.h"
#include "ui/AppStyle.h"
#include "ui/ErrorReport.h"
#include "ui/FloatAnimation.h"
#include "ui/FormRegistry.h"
#include "ui/ModalResult.h"
#include "ui/TvkImage.h"
#include "ui/TvkRectangle.h"
#include "ui/UiThread.h"
#include "views/FrmLogin.h"
#include "views/ShellResources.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QThreadPool>
#include <QVBoxLayout>

QPointer<TFrmSplash> FrmSplash;

namespace {

constexpr int kCentreHeight = 350;
constexpr int kCentreSideSpace = 60;
constexpr int kLogoSize = 140;
constexpr int kLogoRowHeight = 145;
constexpr int kSloganHeight = 72;
constexpr int kStripHeight = 50;
constexpr int kBallSize = 10;
constexpr int kBallTop = 3;
constexpr int kSweepMs = 1500;
constexpr int kStatusPauseMs = 500;

struct TBola {
    const char* circulo;
    const char* animacao;
    QRgb cor;
    QEasingCurve::Type curva;
};

constexpr TBola kBolas[3] = {
    {"crlBola1", "FloatAnim_Bola1", 0xFF07417A, QEasingCurve::InOutCubic},
    {"crlBola2", "FloatAnim_Bola2", 0xFF0E73D7, QEasingCurve::InOutQuart},
    {"crlBola3", "FloatAnim_Bola3", 0xFF36B2FE, QEasingCurve::InOutQuint},
};

QLabel* NewLabel(const QString& text, QRgb colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppFont(14));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QColor(colour).name()));
    return label;
}

void AbrirLogin(const QPointer<TFrmSplash>& Tela)
{
    frmLogin = new TfrmLogin;
    SetMainForm(frmLogin);
    frmLogin->show();
    if (Tela)
        Tela->done(mrOk);
}

// The start-up: the data module, the reachability probe, the central connection, then the login screen.
// Runs on a thread of the pool; every touch of a screen is handed to the UI thread.
void TarefaInicializacao(const QPointer<TFrmSplash>& Tela, const std::function<void(const QString&)>& Status)
{
    Status(QStringLiteral("Criando modulo de conexão"));
    dm = new Tdm;
    Status(QStringLiteral("Verificando conexão com a internet"));
    // A data module that failed has already said why; a central connection it never configured
    // would only add a second, misleading error.
    if (VerificarConexaoInternet() && dm->Configurado()) {
        Status(QStringLiteral("Verificando conexão com banco remoto"));
        // A server that is down or silent costs at most the connection time-out; the user is told why once.
        try {
            dm->conexao_Remota.open();
        } catch (const std::exception& e) {
            ReportarErro(QStringLiteral("Erro de conexão com o banco remoto: ") + QString::fromUtf8(e.what()));
        }
    }
    Status(QStringLiteral("Preparando login..."));
    Synchronize([&Tela] {
        AbrirLogin(Tela);
        LiberarRelatorios();
    });
}

// A start-up that raised still leaves the start screen: for the login screen when the data module
// exists, otherwise the error stays written on the start screen, which the user can then close.
void InicializacaoFalhou(const QPointer<TFrmSplash>& Tela, const QString& Mensagem)
{
    ReportarErro(Mensagem);
    Queue([Tela, Mensagem] {
        if (dm && !frmLogin) {
            try {
                AbrirLogin(Tela);
            } catch (const std::exception& e) {
                ReportarErro(QString::fromUtf8(e.what()));
            }
        }
        if (Tela && !Tela->isClosed())
            Tela->MostrarFalha(Mensagem);
        LiberarRelatorios();
    });
}

} // namespace

TFrmSplash::TFrmSplash(QWidget* parent) : TTvkForm(parent, kStartFormSize)
{
    InitShellResources();
    setObjectName(QStringLiteral("FrmSplash"));
    setWindowTitle(QStringLiteral("Tarvik"));

    lyt_TelaCenter = new QWidget(this);
    lyt_TelaCenter->setObjectName(QStringLiteral("lyt_TelaCenter"));
    auto* coluna = new QVBoxLayout(lyt_TelaCenter);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    Image1 = new TTvkImage(lyt_TelaCenter, QStringLiteral(":/icons/logo.svg"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(kLogoSize, kLogoSize);
    coluna->addWidget(Image1, 0, Qt::AlignHCenter | Qt::AlignTop);
    coluna->addSpacing(kLogoRowHeight - kLogoSize);

    Layout2 = new QWidget(lyt_TelaCenter);
    Layout2->setObjectName(QStringLiteral("Layout2"));
    Layout2->setFixedHeight(kSloganHeight);
    Label1 = NewLabel(QStringLiteral("\"Sua gestão de ordens de serviço na palma da mão\""), 0xFF1A80D6, Layout2);
    Label1->setObjectName(QStringLiteral("Label1"));
    (new QHBoxLayout(Layout2))->addWidget(Label1);
    Layout2->layout()->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(Layout2);

    Layout3 = new QWidget(lyt_TelaCenter);
    Layout3->setObjectName(QStringLiteral("Layout3"));
    auto* status = new QVBoxLayout(Layout3);
    status->setContentsMargins(0, 0, 0, 0);
    status->setSpacing(0);
    // As wide as the strip: a longer status stays centred on one line without waiting for a new layout.
    lbl_MsgSinc = NewLabel(QStringLiteral("Carregando..."), kCorCabecalho, Layout3);
    lbl_MsgSinc->setObjectName(QStringLiteral("lbl_MsgSinc"));
    lbl_MsgSinc->setWordWrap(false);
    status->addStretch();
    status->addWidget(lbl_MsgSinc);
    status->addStretch();
    lyt_Animacao = new QWidget(Layout3);
    lyt_Animacao->setObjectName(QStringLiteral("lyt_Animacao"));
    lyt_Animacao->setFixedHeight(kStripHeight);
    status->addWidget(lyt_Animacao);
    coluna->addWidget(Layout3, 1);

    // The balls move from the moment the screen exists; FormShow gives them the strip's real width.
    for (int i = 0; i < 3; ++i) {
        const TBola& bola = kBolas[i];
        crlBola[i] = new TTvkRectangle(lyt_Animacao, bola.cor);
        crlBola[i]->setObjectName(QString::fromLatin1(bola.circulo));
        crlBola[i]->setStroke(bola.cor);
        crlBola[i]->setCornerRadius(kBallSize / 2.0);
        crlBola[i]->setGeometry(10, kBallTop, kBallSize, kBallSize);
        TTvkRectangle* circulo = crlBola[i];
        FloatAnim_Bola[i] = new TFloatAnimation(circulo, [circulo](double x) { circulo->move(int(x), circulo->y()); });
        FloatAnim_Bola[i]->setObjectName(QString::fromLatin1(bola.animacao));
        FloatAnim_Bola[i]->setRange(10, 50);
        FloatAnim_Bola[i]->setDuration(kSweepMs);
        FloatAnim_Bola[i]->setEasing(bola.curva);
        FloatAnim_Bola[i]->setLoop(true);
        FloatAnim_Bola[i]->setAutoReverse(true);
        FloatAnim_Bola[i]->Start();
    }
    FormCreate();
}

void TFrmSplash::FormCreate()
{
    lyt_TelaCenter->resize(width() - kCentreSideSpace, kCentreHeight);
    lyt_TelaCenter->move((width() - lyt_TelaCenter->width()) / 2, (height() - lyt_TelaCenter->height()) / 2);
}

void TFrmSplash::showEvent(QShowEvent* event)
{
    TTvkForm::showEvent(event);
    FormShow();
}

void TFrmSplash::FormShow()
{
    if (FTarefaIniciada)
        return;
    FTarefaIniciada = true;
    lyt_TelaCenter->layout()->activate();
    for (int i = 0; i < 3; ++i) {
        crlBola[i]->setGeometry(lyt_Animacao->x(), kBallTop, kBallSize, kBallSize);
        FloatAnim_Bola[i]->setRange(lyt_Animacao->x(), lyt_Animacao->width() - kBallSize);
    }

    // Errors reported during the start are shown over the login screen, not under a closing start screen.
    SegurarRelatorios();
    const QPointer<TFrmSplash> tela(this);
    QThreadPool::globalInstance()->start([tela] {
        try {
            TarefaInicializacao(tela, [&tela](const QString& status) {
                Synchronize([&tela, &status] {
                    if (tela)
                        tela->MostrarStatus(status);
                });
                Pausa(kStatusPauseMs);
            });
        } catch (const std::exception& e) {
            InicializacaoFalhou(tela, QString::fromUtf8(e.what()));
        } catch (...) {
            InicializacaoFalhou(tela, QStringLiteral("Erro inesperado ao iniciar o aplicativo."));
        }
    });
}

void TFrmSplash::MostrarFalha(const QString& Mensagem)
{
    FFalhou = true;
    for (TFloatAnimation* animacao : FloatAnim_Bola)
        animacao->Stop();
    lbl_MsgSinc->setWordWrap(true);
    lbl_MsgSinc->setText(Mensagem);
}

void TFrmSplash::MostrarStatus(const QString& Status)
{
    lbl_MsgSinc->setText(Status);
    emit StatusMostrado(Status);
}

void TFrmSplash::reject()
{
    // Only the start-up closes the start screen.
}

void TFrmSplash::closeEvent(QCloseEvent* event)
{
    if (FFalhou)
        done(mrCancel);
    else if (!isClosed())
        event->ignore();
}
