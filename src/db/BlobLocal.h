#pragma once

#include <QString>
#include <QVariant>

class TSqliteConnection;
struct sqlite3_blob;

// One BLOB of the local file, opened in place to be read or written piece by piece, so a large file
// never sits whole in memory. A write changes no size: the row is written first with zeroblob(n).
// Each read or write holds the connection only for itself. A change to the row through a statement
// ends the handle: its next read or write raises.
class TBlobLocal {
public:
    enum TModo { Leitura, Escrita };

    // The value of Coluna in the row Rowid of Tabela (the schema's own names) of the database Banco
    // ("temp" for a temporary table). Raises on failure (a NULL value or a missing row included).
    TBlobLocal(TSqliteConnection& Conexao, const QString& Tabela, const QString& Coluna, qint64 Rowid, TModo Modo,
               const QString& Banco = QStringLiteral("main"));
    ~TBlobLocal();
    TBlobLocal(const TBlobLocal&) = delete;
    TBlobLocal& operator=(const TBlobLocal&) = delete;

    qint64 Tamanho() const { return FTamanho; }
    QByteArray Ler(qint64 Desde, qint64 Quantos) const;
    void Escrever(qint64 Desde, const QByteArray& Bytes);
    // The bytes of Origem, a blob of the same connection and of this very size, a megabyte at a
    // time: a copy between two local files needs no larger piece, and each byte of it is memory
    // held while the pages fill.
    void CopiarDe(const TBlobLocal& Origem);
    // A statement parameter (TBlobEmBlocos) that reads this BLOB Bloco bytes at a time; valid while
    // this handle lives.
    QVariant EmBlocos(qint64 Bloco) const;

private:
    TSqliteConnection& FConexao;
    sqlite3_blob* FBlob = nullptr;
    qint64 FTamanho = 0;
};
