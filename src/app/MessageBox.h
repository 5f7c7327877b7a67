#pragma once

#include <string>

// Shows a modal message box with a caption and a text and waits until it is closed. When the
// environment variable CROW_NO_MESSAGE_BOX is set to 1 (tests, unattended runs) nothing is shown:
// the caption and text are written to the error log and to standard error instead, so that no run
// can wait for a person.
void ShowMessageBox(const std::string& caption, const std::string& text);
