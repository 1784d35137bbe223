/*
 * Keeps the pointer to the current display and supplies the base answers for measuring and
 * drawing. Layout code asks ActiveMathDisplay, which falls back to a plain base object when no
 * display is set. Some base methods return small constants or do nothing, while others forward to
 * a related virtual method, so a derived display that overrides the basic operation gets the
 * related ones with it.
 */
#include "engine/notation/layout/math_display_system.h"

namespace qb {

namespace {

// Borrowed, not owned: whoever sets a display must keep it alive for as long as it is current.
MathDisplaySystem* g_current = nullptr;

}  // namespace

MathDisplaySystem* MathDisplaySystem::Current() { return g_current; }
void MathDisplaySystem::SetCurrent(MathDisplaySystem* display) { g_current = display; }

MathDisplaySystem& ActiveMathDisplay() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static MathDisplaySystem neutral;
    MathDisplaySystem* current = MathDisplaySystem::Current();
    return current != nullptr ? *current : neutral;
}

void MathDisplaySystem::GetPrefixExtent(const std::wstring& text, int32_t count, int32_t level,
                                        int32_t& width, int32_t& height) {
    const int32_t length = static_cast<int32_t>(text.size());
    if (count >= length) {
        GetTextExtent(text, level, width, height);
    } else if (count <= 0) {
        // Still goes through the virtual call, so the display decides what size empty text has.
        GetTextExtent(std::wstring(), level, width, height);
    } else {
        // Here count lies strictly between 0 and the length, so the cast cannot wrap. For abc and
        // a count of 2 this measures ab.
        GetTextExtent(text.substr(0, static_cast<size_t>(count)), level, width, height);
    }
}

// Leaves width and height untouched, so they keep whatever values the caller gave them.
void MathDisplaySystem::GetTextExtent(const std::wstring&, int32_t, int32_t&, int32_t&) {}
int32_t MathDisplaySystem::GetFractionGap(int32_t) { return 3; }
int32_t MathDisplaySystem::GetFractionMargin(int32_t) { return 3; }
int32_t MathDisplaySystem::GetFractionHitMargin(int32_t) { return 2; }
int32_t MathDisplaySystem::GetScriptShift(int32_t) { return 5; }
int32_t MathDisplaySystem::GetArrayRowGap(int32_t) { return 10; }
int32_t MathDisplaySystem::GetArrayColumnGap(int32_t) { return 10; }
int32_t MathDisplaySystem::GetSumSignHeight() { return 15; }
int32_t MathDisplaySystem::GetIntegralSignHeight() { return 15; }
void MathDisplaySystem::GetSumSignSize(int32_t, int32_t&, int32_t&) {}
void MathDisplaySystem::GetIntegralSignSize(int32_t, int32_t&, int32_t&) {}
void MathDisplaySystem::GetRadicalMetrics(int32_t, int32_t, int32_t, int32_t&, int32_t&, int32_t&,
                                          int32_t&) {}
void MathDisplaySystem::GetLeftParenSize(int32_t, int32_t, int32_t, int32_t&, int32_t&) {}
void MathDisplaySystem::GetRightParenSize(int32_t level, int32_t contentWidth,
                                          int32_t contentHeight, int32_t& width, int32_t& height) {
    // Overriding the left size alone keeps both brackets of a pair equal.
    GetLeftParenSize(level, contentWidth, contentHeight, width, height);
}
void MathDisplaySystem::GetBarSize(int32_t, int32_t, int32_t, int32_t&, int32_t&) {}
void MathDisplaySystem::GetPlaceholderExtent(int32_t level, int32_t& width, int32_t& height) {
    GetTextExtent(L"a", level, width, height);
}

void MathDisplaySystem::DrawText(const std::wstring&, int32_t, int32_t, int32_t) {}
void MathDisplaySystem::DrawFractionBar(int32_t, int32_t, int32_t, int32_t) {}
void MathDisplaySystem::DrawLeftParen(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void MathDisplaySystem::DrawRightParen(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void MathDisplaySystem::DrawLeftBrace(int32_t level, int32_t x, int32_t y, int32_t width,
                                      int32_t height) {
    DrawLeftParen(level, x, y, width, height);
}
void MathDisplaySystem::DrawRightBrace(int32_t level, int32_t x, int32_t y, int32_t width,
                                       int32_t height) {
    DrawRightParen(level, x, y, width, height);
}
void MathDisplaySystem::DrawBar(int32_t, int32_t, int32_t, int32_t) {}
void MathDisplaySystem::DrawRadical(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void MathDisplaySystem::DrawPlaceholder(int32_t, int32_t, int32_t, int32_t) {}
void MathDisplaySystem::DrawSumSign(int32_t, int32_t, int32_t) {}
void MathDisplaySystem::DrawIntegralSign(int32_t, int32_t, int32_t) {}
void MathDisplaySystem::DrawCaret(int32_t, int32_t, int32_t) {}
void MathDisplaySystem::DrawSelection(int32_t, int32_t, int32_t, int32_t) {}
void MathDisplaySystem::EraseCaret(int32_t x, int32_t top, int32_t bottom) {
    // Relies on a DrawCaret that undoes itself when repeated with the same coordinates, as
    // inverting pixels does. A display that paints its caret plainly has to override this.
    DrawCaret(x, top, bottom);
}
void MathDisplaySystem::EraseSelection(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DrawSelection(left, top, right, bottom);
}
void MathDisplaySystem::MoveCaret(int32_t oldX, int32_t oldTop, int32_t oldBottom, int32_t newX,
                                  int32_t newTop, int32_t newBottom) {
    // The old mark goes first: on a display that erases by painting over, the other order could
    // wipe part of the new caret where the two overlap.
    EraseCaret(oldX, oldTop, oldBottom);
    DrawCaret(newX, newTop, newBottom);
}
void MathDisplaySystem::MoveSelection(int32_t oldLeft, int32_t oldTop, int32_t oldRight,
                                      int32_t oldBottom, int32_t newLeft, int32_t newTop,
                                      int32_t newRight, int32_t newBottom) {
    EraseSelection(oldLeft, oldTop, oldRight, oldBottom);
    DrawSelection(newLeft, newTop, newRight, newBottom);
}

}  // namespace qb
