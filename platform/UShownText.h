#pragma once

#include <QString>
#include <QUtf8StringView>

// A text as a view shows it: one longer than any line can hold is cut after
// kLongestShownText characters and ends in an ellipsis, so that laying it out never
// stalls a view for seconds (a title of megabytes from a hostile database). The record
// keeps the whole text.
constexpr qsizetype kLongestShownText = 1000;
QString shownText(const QString& text);
// The same of a UTF-8 text, of which only as much is decoded as can be shown.
QString shownText(QUtf8StringView text);
