// The frame of a benchmark that works on a device: its own data folder, the data module with both
// connections, and an error turned into exit code 1.
#pragma once

#include <functional>

// Runs Executar with a fresh data folder and data module; Encerrar runs after it, before the module
// goes. Returns the program's exit code.
int ExecutarNoDispositivo(int argc, char** argv, const char* Nome, const std::function<void()>& Executar,
                          const std::function<void()>& Encerrar = {});
