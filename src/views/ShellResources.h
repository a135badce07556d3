#pragma once

// Makes the start, login and home screens' artwork available (the resources live in a static library).
void InitShellResources();
