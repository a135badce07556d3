#pragma once

#include <QByteArray>

// A one-page PDF that opens only with the password: the standard security handler, revision 2
// (RC4, 40-bit key), written by hand so that tests need no extra tool.
QByteArray PdfComSenha(const QByteArray& Senha);
