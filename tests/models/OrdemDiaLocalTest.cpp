// The order list's date filter takes days of the device's calendar, whatever its time zone, and
// finds them through the index.
#include "db/DateTimeUtil.h"
#include "models/OrdemServicoModel.h"
#include "models/OrdemServicoTestHelpers.h"
#include "support/RelogioFixo.h"
#include "support/TempHome.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

// The same technician owns every order created here and is the filter passed to the list.
const QString kTecnico = QStringLiteral("{TECNICO-A}");

// The parameter is a time zone name, and every test runs once per zone given in
// INSTANTIATE_TEST_SUITE_P.
class OrdemDiaLocal : public LocalDbTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The fixed clock is made before the base SetUp and dropped after its TearDown, so it spans
    // the whole life of the local database. For America/Sao_Paulo, at UTC-3, 23:55 on 12 Dec is
    // 02:55 UTC on 13 Dec, so the device's day and the UTC day differ.
    void SetUp() override
    {
        // Five minutes before midnight of 12 Dec on the device.
        relogio = std::make_unique<RelogioFixo>(
            GetParam(), QDateTime(QDate(2026, 12, 12), QTime(23, 55), QTimeZone(GetParam())).toUTC());
        LocalDbTest::SetUp();
    }
    void TearDown() override
    {
        LocalDbTest::TearDown();
        relogio.reset();
    }

    // An order created at that moment of the device's clock; stored, as always, in UTC.
    void Criar(const QString& nome, const QDate& dia, const QTime& hora)
    {
        const QString uuid = CriarOrdemLocal(7, kTecnico, nome, QStringLiteral("0123456789abcdef0123456789abcdef"));
        // The device's wall time is turned into UTC. Tokyo's 00:00 on 13 Dec is 15:00 UTC on 12
        // Dec, so a filter on the stored date text alone would place it on the wrong day.
        const QDateTime utc = QDateTime(dia, hora, QTimeZone(GetParam())).toUTC();
        dm->conexao.exec(QStringLiteral("UPDATE ordem_servico SET created_on = :c WHERE ordem_uuid = :u"),
                         {{QStringLiteral("c"), DateTimeToSql(utc)}, {QStringLiteral("u"), uuid}});
    }

    QStringList Listar(const QDate& de, const QDate& ate)
    {
        TMemTable lista;
        // The bounds are passed as bare dates at 00:00. Turning them into local days is up to the
        // list.
        TOrdemServicoModel::GetListar(0, 50, {}, 0, QDateTime(de, QTime(0, 0)), QDateTime(ate, QTime(0, 0)), kTecnico,
                                      lista);
        QStringList nomes;
        for (int r = 0; r < lista.rowCount(); ++r)
            nomes.prepend(lista.asString(r, "descricao"));
        return nomes;
    }

    std::unique_ptr<RelogioFixo> relogio;
};

TEST_P(OrdemDiaLocal, ARangeOfDaysRunsFromLocalMidnightOfTheFirstToTheEndOfTheLast)
{
    const QDate d11(2026, 12, 11), d12(2026, 12, 12), d13(2026, 12, 13);
    // The instants one second either side of each midnight show that a range starts at local
    // midnight of its first day and stops before midnight of the day after its last.
    Criar(QStringLiteral("ONZE-FIM"), d11, QTime(23, 59, 59));
    Criar(QStringLiteral("DOZE-INICIO"), d12, QTime(0, 0, 0));
    Criar(QStringLiteral("DOZE-MANHA"), d12, QTime(6, 30));
    Criar(QStringLiteral("DOZE-NOITE"), d12, QTime(21, 30));
    Criar(QStringLiteral("DOZE-FIM"), d12, QTime(23, 59, 59));
    Criar(QStringLiteral("TREZE-INICIO"), d13, QTime(0, 0, 0));
    // Guards the premise: in every zone the fixed clock puts today on 12 Dec.
    ASSERT_EQ(LocalToday(), d12);

    // The final case, which ends before it starts, must return nothing rather than being swapped.
    const struct {
        QDate de, ate;
        QStringList esperadas;
    } casos[] = {
        {d12, d12, {"DOZE-INICIO", "DOZE-MANHA", "DOZE-NOITE", "DOZE-FIM"}},
        {d11, d11, {"ONZE-FIM"}},
        {d13, d13, {"TREZE-INICIO"}},
        {d11, d13, {"ONZE-FIM", "DOZE-INICIO", "DOZE-MANHA", "DOZE-NOITE", "DOZE-FIM", "TREZE-INICIO"}},
        {d13, d11, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.de.toString(Qt::ISODate).toStdString() + " .. " + c.ate.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Listar(c.de, c.ate), c.esperadas);
    }
}

TEST_P(OrdemDiaLocal, TheDayRangeIsSearchedOnTheIndex)
{
    // The bounds the list passes for today, as UTC text compared with the column itself.
    const TMemTable plano = dm->conexao.query(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT os.id FROM ordem_servico os WHERE os.tecnico_uuid = :tec AND "
                       "os.created_on >= :data_ini AND os.created_on < :data_fim ORDER BY os.created_on DESC"),
        {{QStringLiteral("tec"), kTecnico},
         {QStringLiteral("data_ini"), DateTimeToSql(LocalDayStartUtc(LocalToday()))},
         {QStringLiteral("data_fim"), DateTimeToSql(LocalDayStartUtc(LocalToday().addDays(1)))}});
    QString detalhes;
    for (int r = 0; r < plano.rowCount(); ++r)
        detalhes += plano.asString(r, "detail") + QLatin1Char('\n');
    // The plan must use idx_tecnico_created with equality on the technician and both date bounds.
    // A bound computed from the column, rather than compared with it, could not use that index.
    EXPECT_TRUE(
        detalhes.contains(QStringLiteral("idx_tecnico_created (tecnico_uuid=? AND created_on>? AND created_on<?)")))
        << detalhes.toStdString();
}

// The zones sit west of UTC, east of UTC, and on UTC itself, so the local day leads, trails or
// matches the UTC day.
INSTANTIATE_TEST_SUITE_P(Fusos, OrdemDiaLocal, ::testing::Values("America/Sao_Paulo", "Asia/Tokyo", "UTC"));

} // namespace
