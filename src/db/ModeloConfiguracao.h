#pragma once

// Writes tarvik.conf into the data folder when there is none: every setting present but commented
// out, so the IT person fills it in place, and readable by its owner only, since it will hold the
// central server's password. An existing file keeps its contents; one others may read is made
// readable by its owner only.
void CriarModeloConfiguracao();
