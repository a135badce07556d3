/*
 * Writes by hand a small encrypted one-page PDF. The O and U entries are derived from the password
 * with MD5 and RC4, then four objects are laid out, their byte offsets go into the cross-reference
 * table, and the trailer names the encryption dictionary and a fixed file ID. The page has no
 * content stream.
 */
#include "support/PdfComSenha.h"

#include <QCryptographicHash>
#include <QList>

namespace {

// 32 bytes appended to a password to fill it out.
const QByteArray kPreenchimento =
    QByteArray::fromHex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");

// A 3-byte password keeps its 3 bytes plus the first 29 of the padding; one longer than 32 bytes
// is cut to 32.
QByteArray Preencher(const QByteArray& senha)
{
    return (senha + kPreenchimento).left(32);
}

// Key scheduling followed by a keystream XOR; the same call both encrypts and decrypts. The key
// must not be empty, since it is indexed modulo its size; here it is always 5 bytes.
QByteArray Rc4(const QByteArray& chave, const QByteArray& dados)
{
    quint8 s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + quint8(chave[i % chave.size()])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    QByteArray saida(dados.size(), Qt::Uninitialized);
    for (int n = 0, i = 0, j = 0; n < dados.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        saida[n] = char(quint8(dados[n]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
    return saida;
}

QByteArray Md5(const QByteArray& dados)
{
    return QCryptographicHash::hash(dados, QCryptographicHash::Md5);
}

} // namespace

QByteArray PdfComSenha(const QByteArray& Senha)
{
    // The ID is derived from fixed text, so every call yields the same bytes; it also enters the
    // key.
    const QByteArray id = Md5("tarvik-teste-pdf-com-senha");
    const qint32 permissoes = -4;
    // Owner and user password are the same.
    const QByteArray o = Rc4(Md5(Preencher(Senha)).left(5), Preencher(Senha));
    QByteArray p(4, 0);
    // Low byte first: -4 gives the bytes FC FF FF FF.
    for (int i = 0; i < 4; ++i)
        p[i] = char((quint32(permissoes) >> (8 * i)) & 0xFF);
    // A 40-bit key: the first 5 bytes of the digest.
    const QByteArray chave = Md5(Preencher(Senha) + o + p + id).left(5);
    const QByteArray u = Rc4(chave, kPreenchimento);

    const QList<QByteArray> objetos{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        "<< /Filter /Standard /V 1 /R 2 /O <" + o.toHex() + "> /U <" + u.toHex() + "> /P " +
            QByteArray::number(permissoes) + " >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> posicoes;
    for (int i = 0; i < objetos.size(); ++i) {
        // Each object's byte offset is recorded before it is written, for the cross-reference
        // table.
        posicoes << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objetos[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the free head, so the table holds one entry more than there are objects.
    pdf += "xref\n0 " + QByteArray::number(objetos.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype posicao : posicoes)
        pdf += QByteArray::number(posicao).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objetos.size() + 1) + " /Root 1 0 R /Encrypt 4 0 R /ID [<" +
           id.toHex() + "> <" + id.toHex() + ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}
