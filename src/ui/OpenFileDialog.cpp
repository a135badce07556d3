/*
 * Opens the platform's file dialogs without blocking. AbrirArquivo and SalvarArquivo each build a
 * window-modal QFileDialog, turn the caller's caption|patterns filter into Qt's form, and hand the
 * chosen name to the callback when the dialog finishes. Before any dialog is built, Respondido
 * checks a queue of test answers. If one is queued, it is consumed and its result is posted
 * through a zero-delay timer instead of showing a dialog. Opening wraps the callback so that a
 * non-empty choice stores its folder in UltimaPasta, which PastaInicial reads when the next open
 * dialog starts; saving neither reads nor stores that folder.
 */
#include "ui/OpenFileDialog.h"

#include "ui/DentroDaJanela.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>

namespace {

using TResposta = std::function<QString(const QString& Filtro, const QString& Pasta)>;

// Queue of test answers, consumed first in, first out, one per dialog call.
QList<TResposta>& Respostas()
{
    static QList<TResposta> respostas;
    return respostas;
}

// The folder of the last file chosen to open, for this session.
QString& UltimaPasta()
{
    static QString pasta;
    return pasta;
}

// Falls back in order: the remembered folder if it is still a directory, then the writable
// pictures location, then home. For example, a remembered folder deleted since then leads to the
// pictures folder.
QString PastaInicial()
{
    if (!UltimaPasta().isEmpty() && QFileInfo(UltimaPasta()).isDir())
        return UltimaPasta();
    const QString imagens = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return !imagens.isEmpty() && QFileInfo(imagens).isDir() ? imagens : QDir::homePath();
}

// The next dialog opens where this file was found.
TArquivoEscolhido LembrandoAPasta(TArquivoEscolhido escolhido)
{
    return [escolhido = std::move(escolhido)](const QString& arquivo) {
        // A cancel delivers an empty name and leaves the remembered folder unchanged.
        if (!arquivo.isEmpty())
            UltimaPasta() = QFileInfo(arquivo).absolutePath();
        escolhido(arquivo);
    };
}

// "Imagens|*.jpg;*.png" → "Imagens (*.jpg *.png)"; further caption|patterns pairs become further filters.
QString FiltroQt(const QString& filtro)
{
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList filtros;
    // Parts are read two at a time, so a trailing caption with no patterns is dropped: "A|*.a|B"
    // gives only "A (*.a)".
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString padroes = partes[i + 1];
        padroes.replace(QLatin1Char(';'), QLatin1Char(' '));
        filtros << QStringLiteral("%1 (%2)").arg(partes[i], padroes);
    }
    return filtros.join(QStringLiteral(";;"));
}

// The answer a test prepared, delivered after the call returned; false when there is none.
bool Respondido(QWidget* form, const QString& Filtro, const QString& Pasta, const TArquivoEscolhido& escolhido)
{
    if (Respostas().isEmpty())
        return false;
    const QString arquivo = Respostas().takeFirst()(Filtro, Pasta);
    // The timer uses form as its context, so the callback runs after the dialog call has returned,
    // as a real dialog's would. It is dropped if form is destroyed first.
    QTimer::singleShot(0, form, [escolhido, arquivo] { escolhido(arquivo); });
    return true;
}

void Mostrar(QFileDialog* dialogo, TArquivoEscolhido escolhido)
{
    // The dialog frees itself once closed, so no other code owns or deletes it.
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setWindowModality(Qt::WindowModal);
    // The list of places beside the files leaves no room for them on a phone's width.
    if (auto* lugares = dialogo->findChild<QWidget*>(QStringLiteral("sidebar")))
        lugares->hide();
    PreencherJanela(dialogo);
    QObject::connect(dialogo, &QFileDialog::finished, dialogo, [dialogo, escolhido](int resultado) {
        const QStringList arquivos = dialogo->selectedFiles();
        // Only an accepted dialog with a selection yields a name; any other ending delivers an
        // empty QString.
        escolhido(resultado == QDialog::Accepted && !arquivos.isEmpty() ? arquivos.first() : QString());
    });
    dialogo->open();
}

} // namespace

void AbrirArquivo(QWidget* form, const QString& Filtro, TArquivoEscolhido escolhido)
{
    const QString pasta = PastaInicial();
    // The callback is wrapped before the test check, so test answers also update the remembered
    // folder.
    escolhido = LembrandoAPasta(std::move(escolhido));
    if (Respondido(form, Filtro, pasta, escolhido))
        return;
    auto* dialogo = new QFileDialog(form, QString(), pasta, FiltroQt(Filtro));
    dialogo->setObjectName(QStringLiteral("OpenDialog"));
    dialogo->setFileMode(QFileDialog::ExistingFile);
    dialogo->setAcceptMode(QFileDialog::AcceptOpen);
    Mostrar(dialogo, std::move(escolhido));
}

void SalvarArquivo(QWidget* form, const QString& Filtro, const QString& NomePadrao, TArquivoEscolhido escolhido)
{
    // Save dialogs pass an empty folder to test answers and never record the chosen folder.
    if (Respondido(form, Filtro, QString(), escolhido))
        return;
    auto* dialogo = new QFileDialog(form, QString(), NomePadrao, FiltroQt(Filtro));
    dialogo->setObjectName(QStringLiteral("SaveDialog"));
    dialogo->setFileMode(QFileDialog::AnyFile);
    dialogo->setAcceptMode(QFileDialog::AcceptSave);
    // The extension comes from the first pattern of the first filter. For "Imagens|*.jpg;*.png",
    // part 1 is "*.jpg;*.png", its first pattern is "*.jpg", and the text after the first dot is
    // "jpg". A pattern with no dot gives an empty suffix.
    const QString extensao =
        Filtro.section(QLatin1Char('|'), 1, 1).section(QLatin1Char(';'), 0, 0).section(QLatin1Char('.'), 1);
    dialogo->setDefaultSuffix(extensao);
    Mostrar(dialogo, std::move(escolhido));
}

void ResponderProximoDialogoDeArquivo(std::function<QString(const QString& Filtro)> answer)
{
    // Adapts a one-argument answer to the queue's two-argument form by ignoring the folder.
    Respostas().append([answer = std::move(answer)](const QString& Filtro, const QString&) { return answer(Filtro); });
}

void ResponderProximoDialogoDeArquivo(std::function<QString(const QString& Filtro, const QString& Pasta)> answer)
{
    Respostas().append(std::move(answer));
}
