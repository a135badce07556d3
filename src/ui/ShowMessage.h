#pragma once

#include <QString>

#include <functional>

// The toolkit's plain message box: the text and an OK button over the active form, window-modal.
// Returns at once; the box frees itself when closed.
void ShowMessage(const QString& Msg);

// Runs an event handler. An error it raises is shown in the plain message box, which is what the
// application does with any error nobody caught.
void RunShowingErrors(const std::function<void()>& handler);
