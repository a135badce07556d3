#pragma once

#include "models/BaseModel.h"
#include "models/ClienteRecord.h"
#include "support/MySqlTestDatabase.h"
#include "support/TempHome.h"

#include <QPair>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

// gtest finds these by the argument's namespace, so they stay global.
void PrintTo(const TClienteRecord& c, std::ostream* os);
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace cadastros_test {

// What an operation reported through its callback, in order.
struct Notificacoes {
    QVector<QPair<QString, TMsgDlgType>> lista;

    TNotificaCallback callback()
    {
        return [this](const QString& Msg, TMsgDlgType Kind) { lista.append({Msg, Kind}); };
    }
    QStringList textos() const;
    QStringList textosDoTipo(TMsgDlgType Kind) const;
};

// The ways the central database can be out of reach for the device.
// SemPermissao: the device user lost its grants on clients and catalogue.
enum class FalhaServidor { PortaFechada, SenhaErrada, SemPermissao };
std::ostream& operator<<(std::ostream& os, FalhaServidor falha);
std::string NomeDaFalha(const ::testing::TestParamInfo<FalhaServidor>& info);
// What the message of each failure must say: the server's own words, or the setting to mend.
QString TextoDaFalha(FalhaServidor falha);

// The company every test binds its device to, and another one whose rows must never arrive.
constexpr int kEmpresa = 1;
constexpr int kOutraEmpresa = 2;

// The companies of the device (local, needed by the catalogue's foreign key) and its config row.
void PrepararEmpresaLocal(int EmpresaID);

// A client with every field filled from its number, for arranging rows on either side.
TClienteRecord ClienteExemplo(int EmpresaID, int Codigo, const QString& Uuid, const QString& Razao);
void GravarClienteLocal(const TClienteRecord& Cliente);
void GravarClienteServidor(TMySqlConnection& servidor, const TClienteRecord& Cliente);
// The client with that uuid as stored on each side; an empty record when there is none.
TClienteRecord LerClienteLocal(const QString& Uuid);
TClienteRecord LerClienteServidor(TMySqlConnection& servidor, const QString& Uuid);

// A device bound to kEmpresa, with its own data folder and local file, and a server database of
// its own that the device's central connection reaches.
class CadastrosServidorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TMySqlConnection& servidor() { return db->admin(); }
    // Points the device's central connection where it cannot work.
    void SimularFalha(FalhaServidor falha);
    // The server's clock, as the device's central connection sees it, held at a fixed time.
    void FixarRelogioDoServidor(const QDateTime& quando);

    std::unique_ptr<MySqlTestDatabase> db;
    std::unique_ptr<TempHome> home;
    std::unique_ptr<Tdm> module;
};

// A device without a server: the local file only.
class CadastrosLocalTest : public LocalDbTest {
protected:
    void SetUp() override;
};

} // namespace cadastros_test
