#pragma once

#include <QString>

// A name for a working file (a recording in progress, an attachment being played) inside a folder
// only this user may enter: a fixed name in the shared temporary folder could be read, or planted
// in advance, by another account. The folder is made once per process on first use (again if it
// was taken away) and removed, with what is left in it, when the process ends. Each call gives a
// new name ending in nome; an empty text when the folder cannot be made.
QString ArquivoTemporarioPrivado(const QString& nome);
