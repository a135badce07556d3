#pragma once

// Dialog kinds shared by the message dialog and the notification callback of long operations.
enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };
