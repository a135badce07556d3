/*
 * Wraps an SQLite incremental BLOB handle on one row's column, and every call takes the
 * connection's mutex first. The size is read once at open and bounds the piece loops. CopiarDe
 * walks the destination in one-megabyte steps, and EmBlocos hands out a reader whose last block is
 * cut to what remains.
 */
#include "db/BlobLocal.h"

#include "db/BlobEmBlocos.h"
#include "db/SqliteConnection.h"

#include <sqlite3.h>

TBlobLocal::TBlobLocal(TSqliteConnection& Conexao, const QString& Tabela, const QString& Coluna, qint64 Rowid,
                       TModo Modo, const QString& Banco)
    : FConexao(Conexao)
{
    std::lock_guard lock(FConexao.mutex());
    if (!FConexao.isConnected())
        FConexao.open();
    const QByteArray banco = Banco.toUtf8();
    const QByteArray tabela = Tabela.toUtf8();
    const QByteArray coluna = Coluna.toUtf8();
    if (sqlite3_blob_open(FConexao.m_db, banco.constData(), tabela.constData(), coluna.constData(), Rowid,
                          Modo == Escrita ? 1 : 0, &FBlob) != SQLITE_OK)
        FConexao.fail();
    // FTamanho is fixed here for the handle's life, since a blob write cannot change the value's
    // size.
    FTamanho = sqlite3_blob_bytes(FBlob);
}

TBlobLocal::~TBlobLocal()
{
    std::lock_guard lock(FConexao.mutex());
    sqlite3_blob_close(FBlob);
}

QByteArray TBlobLocal::Ler(qint64 Desde, qint64 Quantos) const
{
    QByteArray bytes(qsizetype(Quantos), Qt::Uninitialized);
    std::lock_guard lock(FConexao.mutex());
    if (sqlite3_blob_read(FBlob, bytes.data(), int(Quantos), int(Desde)) != SQLITE_OK)
        FConexao.fail();
    return bytes;
}

void TBlobLocal::Escrever(qint64 Desde, const QByteArray& Bytes)
{
    std::lock_guard lock(FConexao.mutex());
    if (sqlite3_blob_write(FBlob, Bytes.constData(), int(Bytes.size()), int(Desde)) != SQLITE_OK)
        FConexao.fail();
}

void TBlobLocal::CopiarDe(const TBlobLocal& Origem)
{
    constexpr qint64 kPedaco = 1 << 20;
    // For a 2621440-byte blob, this copies 1048576 bytes at offset 0, 1048576 bytes at offset
    // 1048576, then the remaining 524288 bytes at offset 2097152.
    for (qint64 desde = 0; desde < FTamanho; desde += kPedaco)
        Escrever(desde, Origem.Ler(desde, qMin(kPedaco, FTamanho - desde)));
}

QVariant TBlobLocal::EmBlocos(qint64 Bloco) const
{
    return QVariant::fromValue(
        TBlobEmBlocos{FTamanho, [this, Bloco](qint64 Desde) { return Ler(Desde, qMin(Bloco, FTamanho - Desde)); }});
}
