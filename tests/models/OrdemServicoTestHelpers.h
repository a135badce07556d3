#pragma once

// Shared arrangements of the service-order tests: a device's own orders and what the
// operations reported.

#include "db/Tdm.h"
#include "models/OrdemServicoModel.h"

#include <QList>
#include <QPair>
#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

// Collects every notification an operation gives.
struct Notas {
    QList<QPair<QString, TMsgDlgType>> todas;

    TNotificaCallback callback()
    {
        return [this](const QString& Msg, TMsgDlgType Kind) { todas.append({Msg, Kind}); };
    }
    QStringList doTipo(TMsgDlgType kind) const
    {
        QStringList out;
        for (const auto& [msg, k] : todas)
            if (k == kind)
                out << msg;
        return out;
    }
    QStringList erros() const { return doTipo(mtError); }
    QStringList progresso() const { return doTipo(mtInformation); }
};

// A signature as the signature screen stores it: a PNG header followed by every byte value,
// so that any change on the way (text conversion, truncation at a zero byte) shows.
inline QByteArray AssinaturaPng(quint32 seed, int size = 48 * 1024)
{
    QByteArray bytes = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    QRandomGenerator gen(seed);
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    while (bytes.size() < size)
        bytes.append(char(gen.generate() & 0xff));
    return bytes;
}

// Creates an order on the device in use and returns the UUID the store gave it.
inline QString CriarOrdemLocal(int EmpresaID, const QString& Tecnico, const QString& Descricao, const QString& DispKey,
                               const QString& Cliente = QStringLiteral("{CLIENTE-1}"))
{
    TOrdemServico o;
    o.EmpresaID = EmpresaID;
    o.Tecnico_Uuid = Tecnico;
    o.Cliente_Uuid = Cliente;
    o.Descricao = Descricao;
    o.Status = QStringLiteral("ABERTA");
    o.Created_by = DispKey;
    EXPECT_TRUE(TOrdemServicoModel::SalvarOuAtualizar(o));
    const TMemTable t = dm->conexao.query(QStringLiteral("SELECT ordem_uuid FROM ordem_servico WHERE descricao = :d"),
                                          {{QStringLiteral("d"), Descricao}});
    EXPECT_EQ(t.rowCount(), 1);
    return t.isEmpty() ? QString() : t.asString(0, QStringLiteral("ordem_uuid"));
}

// The local row of an order on the device in use (one row, or none).
inline TMemTable LinhaLocal(const QString& OsUUID)
{
    return dm->conexao.query(QStringLiteral("SELECT * FROM ordem_servico WHERE ordem_uuid = :u"),
                             {{QStringLiteral("u"), OsUUID}});
}
