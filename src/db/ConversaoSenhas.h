#pragma once

#include <QString>

// Files written before employees' passwords were kept as digests: the clear passwords become
// digests in place, the clear column is emptied, and a remembered password is dropped with its
// column (the e-mail stays; the next login asks for the password and remembers a token instead).
// All rows change together or none; the old text is wiped from the file itself.
void ProtegerSenhasGuardadas(const QString& path);
