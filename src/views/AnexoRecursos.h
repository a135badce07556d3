#pragma once

// Makes the attachment screens' artwork available (the resources live in a static library).
void InitAnexoResources();
