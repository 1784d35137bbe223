#pragma once

// Predicates over the three codes of a selection type (primary, secondary, tertiary) that
// the document's add actions and the draw view's generators use to decide what applies to
// the selection.

#include "doc/model/selection_type.h"

namespace qb {

// One code is 3 and one is 11, or any code is 13 or 18.
bool IsTypeComboA(int first, int second, int third);
// Any code is 3, 4, 5, 6 or 9.
bool IsTypeComboB(int first, int second, int third);
// Any code is 11.
bool IsTypeComboC(int first, int second, int third);
// Any code is 12, 13, 14, 26 or 27.
bool IsTypeComboD(int first, int second, int third);
// Any code is 11, 12 or 19.
bool IsTypeComboE(int first, int second, int third);
// Any code is 4, 8 or 33.
bool IsTypeComboF(int first, int second, int third);
// Any code is 11 or 19.
bool IsTypeComboG(int first, int second, int third);
// Any code is 3, 4 or 5.
bool IsTypeComboH(int first, int second, int third);
// Any code is 2, 3 or 4.
bool IsTypeComboI(int first, int second, int third);
// Any code is 3, 12 or 17.
bool IsTypeComboJ(int first, int second, int third);
// Any code is 12.
bool IsTypeComboK(int first, int second, int third);
// Any code is 4, 5, 6, 9, 20 or 21.
bool IsTypeComboL(const ktSelectionType& type);

// What a tangency can join: a line and a curve (23) or two circles (14).
bool IsTangencySelection(const ktSelectionType& type);
// A line and a conic (27), a line and a circle (26) or two circles (14).
bool IsLineCurveSelection(const ktSelectionType& type);
// Figure elements only, without arcs and n-gons (what the transforms take).
bool IsPlainFigureSelection(const ktSelectionType& type);

}  // namespace qb
