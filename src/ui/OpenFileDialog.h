#pragma once

#include <QString>

#include <functional>

class QWidget;

// Receives the chosen file's full name, or an empty name when the dialog was cancelled.
using TArquivoEscolhido = std::function<void(const QString& FileName)>;

// The platform's file-open dialog, window-modal over the form; returns at once. Filtro is a
// caption and its patterns, "Imagens|*.jpg;*.png;*.jpeg". It opens in the folder of the last file
// chosen in this session while that folder exists, else in the user's pictures folder, else home.
void AbrirArquivo(QWidget* form, const QString& Filtro, TArquivoEscolhido escolhido);

// The platform's file-save dialog, window-modal over the form, offering NomePadrao; returns at once.
// The chosen name gets the filter's extension when it has none.
void SalvarArquivo(QWidget* form, const QString& Filtro, const QString& NomePadrao, TArquivoEscolhido escolhido);

// Testing seam (both dialogs): the next dialog is not shown; answer receives its filter (and the folder it
// would open in) and returns the file the user chooses (empty: cancelled). The choice arrives as the real
// dialog's would, after the call returned.
void ResponderProximoDialogoDeArquivo(std::function<QString(const QString& Filtro)> answer);
void ResponderProximoDialogoDeArquivo(std::function<QString(const QString& Filtro, const QString& Pasta)> answer);
