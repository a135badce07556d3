#pragma once

#include <QString>

#include <functional>

class TContextoLogin;
class QWidget;

// The order editor's way into the order's checklist.

// Opens the order's checklist over the editor. Destacar: the unanswered required items stand out and
// the list starts at item Item.
void AbrirChecklistDaOrdem(QWidget* Editor, const TContextoLogin& Contexto, const QString& OrdemUUID,
                           const QString& Status, bool Destacar = false, int Item = 0);

// Whether the order may be concluded: every required checklist item and custom field answered.
// When one is not, says which and takes the technician there: the checklist, or MostrarCampo with
// the custom field's id.
bool PodeConcluir(QWidget* Editor, const TContextoLogin& Contexto, const QString& OrdemUUID, const QString& Status,
                  const std::function<void(int CampoId)>& MostrarCampo);
