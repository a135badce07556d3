#pragma once

class QAbstractScrollArea;

// The look shared by the list screens.

// Makes the pictures of the lists and the item editor available (they live in a static library).
void CarregarImagensDasListas();

// A thin, quiet scroll bar as on a phone, instead of the desktop one.
void EstilizarRolagem(QAbstractScrollArea* Area);
