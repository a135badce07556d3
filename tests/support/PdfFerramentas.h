#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text of a PDF as poppler's pdftotext reads it (UTF-8, reading order); empty when it fails.
QString TextoDoPdf(const QByteArray& Pdf);
// Renders the pages as PNG files named <prefixo>-<n>.png with poppler's pdftoppm; their paths.
QStringList PaginasEmPng(const QByteArray& Pdf, const QString& Prefixo, int Dpi = 60);
