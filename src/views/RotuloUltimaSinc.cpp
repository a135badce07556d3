/*
 * Shows a technician's last sync run as a centred, wrapping plain-text label. Atualizar asks the
 * controller for the stored run and hands it to the static Texto together with the current UTC
 * time. It passes null when the controller reports no run. Texto picks one of three texts:
 * "nunca", an unfinished run, or a finished run with its order counts. Momento formats the time
 * and Ordens formats the counts.
 */
#include "views/RotuloUltimaSinc.h"

#include "controllers/UltimaSincronizacaoController.h"
#include "db/DateTimeUtil.h"
#include "ui/AppStyle.h"

namespace {

// "hoje às 14:32", "ontem às 09:05" or "03/12/2026 às 18:40", on the device's calendar.
QString Momento(const QDateTime& QuandoUtc, const QDateTime& AgoraUtc)
{
    // Both instants are turned into local time before their dates are compared, so "hoje" and
    // "ontem" follow the device's calendar and not UTC.
    const QDateTime quando = QuandoUtc.toLocalTime();
    const QDate hoje = AgoraUtc.toLocalTime().date();
    const QString hora = quando.toString(QStringLiteral("HH:mm"));
    if (quando.date() == hoje)
        return QStringLiteral("hoje às ") + hora;
    if (quando.date() == hoje.addDays(-1))
        return QStringLiteral("ontem às ") + hora;
    return quando.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" às ") + hora;
}

// Only exactly 1 takes the singular. For example, 3 sent and 1 received give "3 ordens enviadas, 1
// recebida", and 0 gives "0 ordens enviadas".
QString Ordens(const TUltimaSincronizacao& Execucao)
{
    const QString enviadas = Execucao.OrdensEnviadas == 1
                                 ? QStringLiteral("1 ordem enviada")
                                 : QStringLiteral("%1 ordens enviadas").arg(Execucao.OrdensEnviadas);
    const QString recebidas = Execucao.OrdensRecebidas == 1
                                  ? QStringLiteral("1 recebida")
                                  : QStringLiteral("%1 recebidas").arg(Execucao.OrdensRecebidas);
    return enviadas + QStringLiteral(", ") + recebidas;
}

} // namespace

TRotuloUltimaSinc::TRotuloUltimaSinc(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblUltimaSincronizacao"));
    // With plain text, nothing in the composed text is read as rich-text markup.
    setTextFormat(Qt::PlainText);
    setFont(AppFont(11));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setStyleSheet(QStringLiteral("QLabel { color: #4E6A85; padding: 0 8px; }"));
}

void TRotuloUltimaSinc::Atualizar(const QString& FuncionarioUUID)
{
    TUltimaSincronizacao execucao;
    const bool houve = TUltimaSincronizacaoController::Obter(FuncionarioUUID, execucao);
    // The struct is passed only when Obter reported a row. Otherwise null makes Texto write
    // "nunca".
    setText(Texto(houve ? &execucao : nullptr, NowUtc()));
}

QString TRotuloUltimaSinc::Texto(const TUltimaSincronizacao* Execucao, const QDateTime& AgoraUtc)
{
    const QString inicio = QStringLiteral("Última sincronização: ");
    if (!Execucao)
        return inicio + QStringLiteral("nunca");
    // An unfinished run shows its time but no counts, for example "Última sincronização: ontem às
    // 09:05 — não terminou".
    return inicio + Momento(Execucao->Quando, AgoraUtc) + QStringLiteral(" — ") +
           (Execucao->Concluida ? Ordens(*Execucao) : QStringLiteral("não terminou"));
}
