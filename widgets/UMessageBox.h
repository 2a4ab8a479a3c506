#pragma once

#include <QString>

class QWidget;

// A modal message with a single OK button, captioned with the application title; it
// returns once the user has closed it.
void ShowMessage(const QString& text, QWidget* parent = nullptr);
