#pragma once

// Makes the order screens' artwork available under ":/icons" (the resources live in a static library).
void InitIconesOrdens();
