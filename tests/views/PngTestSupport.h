#pragma once

// The PNG file of a picture drawn by a test, as the screens and the database store it.
#include <QByteArray>

class QImage;

QByteArray EmPng(const QImage& Imagem);
