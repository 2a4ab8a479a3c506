#pragma once

#include <QString>

class QWidget;

// A modal message with a single OK button, captioned with the application title; it
// returns once the user has closed it.
void ShowMessage(const QString& text, QWidget* parent = nullptr);
// The same, with the reason for a failure in smaller print under the text.
void ShowFailure(const QString& text, const QString& reason, QWidget* parent = nullptr);
// A modal question with two buttons: true when the user chose to go on, false when they
// chose to go back or closed the question. Going back is the default.
bool AskToGoOn(const QString& text, const QString& goOn, const QString& goBack, QWidget* parent);
