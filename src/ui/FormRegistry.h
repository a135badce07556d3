#pragma once

class TTvkForm;

// The application's main form: the first form shown, until a screen replaces it.
TTvkForm* MainForm();
void SetMainForm(TTvkForm* form);

// The form the user is looking at: the visible form shown or activated last; none when no form is visible.
// Message dialogs and the loading overlay are drawn over it.
TTvkForm* ActiveForm();

// Called by a form each time it is shown or activated.
void NoteFormShown(TTvkForm* form);
