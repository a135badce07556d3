#include "ui/OpenFileDialog.h"

#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace {

QList<std::function<QString(const QString&)>>& Respostas()
{
    static QList<std::function<QString(const QString&)>> respostas;
    return respostas;
}

// "Imagens|*.jpg;*.png" → "Imagens (*.jpg *.png)"; further caption|patterns pairs become further filters.
QString FiltroQt(const QString& filtro)
{
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList filtros;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString padroes = partes[i + 1];
        padroes.replace(QLatin1Char(';'), QLatin1Char(' '));
        filtros << QStringLiteral("%1 (%2)").arg(partes[i], padroes);
    }
    return filtros.join(QStringLiteral(";;"));
}

} // namespace

void AbrirArquivo(QWidget* form, const QString& Filtro, TArquivoEscolhido escolhido)
{
    if (!Respostas().isEmpty()) {
        const QString arquivo = Respostas().takeFirst()(Filtro);
        QTimer::singleShot(0, form, [escolhido, arquivo] { escolhido(arquivo); });
        return;
    }
    auto* dialogo = new QFileDialog(form, QString(), QString(), FiltroQt(Filtro));
    dialogo->setObjectName(QStringLiteral("OpenDialog"));
    dialogo->setFileMode(QFileDialog::ExistingFile);
    dialogo->setAcceptMode(QFileDialog::AcceptOpen);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setWindowModality(Qt::WindowModal);
    QObject::connect(dialogo, &QFileDialog::finished, dialogo, [dialogo, escolhido](int resultado) {
        const QStringList arquivos = dialogo->selectedFiles();
        escolhido(resultado == QDialog::Accepted && !arquivos.isEmpty() ? arquivos.first() : QString());
    });
    dialogo->open();
}

void ResponderProximoDialogoDeArquivo(std::function<QString(const QString& Filtro)> answer)
{
    Respostas().append(std::move(answer));
}
