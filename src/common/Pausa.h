#pragma once

// A non-negative factor read from an environment variable; 1 when it is unset or unreadable.
double ScaleFromEnvironment(const char* variable);

// The fixed pauses that let the user read a status last ms × TARVIK_PAUSE_SCALE (0 = no pause).
int ScaledPauseMs(int ms);

// Sleeps the calling thread for the scaled pause.
void Pausa(int ms);
