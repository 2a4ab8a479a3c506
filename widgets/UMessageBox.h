#pragma once

#include <QString>

class QWidget;

// A modal message with a single OK button, captioned with the application title; it
// returns once the user has closed it.
void ShowMessage(const QString& text, QWidget* parent = nullptr);
// The same, with the reason for a failure in smaller print under the text.
void ShowFailure(const QString& text, const QString& reason, QWidget* parent = nullptr);
// A data file or folder the start-up cannot read: the catalogue's text of key with the
// absolute path for %1, as ShowFailure shows it, and the same in English on standard error
// for one who started the program from a terminal. A catalogue without the text (the data
// folder's could not be read) gives way to the program's own.
void ShowDataFailure(const QString& key, const QString& path, const QString& reason = {});
// A modal question with two buttons: true when the user chose to go on, false when they
// chose to go back or closed the question. Going back is the default.
bool AskToGoOn(const QString& text, const QString& goOn, const QString& goBack, QWidget* parent);
