#pragma once

#include "classification/UOccupation.h"

#include <QString>

// The skill-level key of a code: padded on the right with 0 to seven characters (longer
// codes stay as they are), then reversed, so the seventh character decides first.
QString skillLevelKey(const QString& code);

// Orders the list by the skill-level keys of the codes, compared ordinally, ascending or
// descending. Each record's key is made once per sort; records with equal keys may come
// in any order.
void sortBySkillLevel(TOccupationList& list, bool ascending);

// The same order by the keys as strings: for codes that have no packed key, and the
// baseline the packed keys are measured against.
void sortBySkillLevelStrings(TOccupationList& list, bool ascending);
