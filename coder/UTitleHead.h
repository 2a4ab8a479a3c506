#pragma once

#include <QStringView>

// Where the part of an English title that names the occupation ends: before "of", "for", a
// comma or a bracket ("director of sales", "accountant, chartered"); its end when nothing
// cuts it. The word naming the occupation is the last before that place.
qsizetype englishHeadEnd(QStringView title);
