#include "ui/widgets/aui_manager_ex.h"

#include <algorithm>

#include <wx/aui/dockart.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/statusbr.h>
#include <wx/toplevel.h>

namespace qb {

namespace {

constexpr int kDefaultLostPaneStep = 20;

// Where a window's client area begins on the screen. The toolkit knows screen places only
// once the top-level window is shown (and complains before), but the panes are laid out
// while the frame is built: then the places are summed up from the frame's own position,
// which is where the frame will show.
wxPoint ClientOriginOnScreen(const wxWindow& window) {
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(&window));
    if (top == nullptr || top->IsShown()) return window.ClientToScreen(wxPoint(0, 0));
    wxPoint origin = window.GetClientAreaOrigin();
    for (const wxWindow* w = &window; w != nullptr; w = w->GetParent()) {
        origin += w->GetPosition();
        if (w->IsTopLevel()) break;
        if (const wxWindow* parent = w->GetParent()) origin += parent->GetClientAreaOrigin();
    }
    return origin;
}

wxRect ScreenRectOf(const wxWindow& window) {
    const wxWindow* parent = window.GetParent();
    if (parent == nullptr || window.IsTopLevel()) return window.GetRect();
    return {ClientOriginOnScreen(*parent) + window.GetPosition(), window.GetSize()};
}

}  // namespace

wxAuiManagerEx::wxAuiManagerEx(wxWindow* managedWindow, unsigned int flags) : wxAuiManager(managedWindow, flags) {}

void wxAuiManagerEx::HideHint() {
    if (auto* frame = dynamic_cast<wxFrame*>(GetManagedWindow())) {
        if (wxStatusBar* status = frame->GetStatusBar()) {
            status->Refresh(true);
            status->Update();
        }
    }
    wxAuiManager::HideHint();
}

wxAuiPaneInfo& wxAuiManagerEx::GetPaneById(wxWindowID id) {
    wxAuiPaneInfoArray& panes = GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes[i].window && panes[i].window->GetId() == id) return panes[i];
    return wxAuiNullPaneInfo;
}

wxAuiPaneInfo& wxAuiManagerEx::GetPaneByName(const wxString& name) {
    wxAuiPaneInfoArray& panes = GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (panes[i].name == name) return panes[i];
    return wxAuiNullPaneInfo;
}

int wxAuiManagerEx::LostPaneStep() const {
    wxAuiDockArt* art = GetArtProvider();
    if (!art) return kDefaultLostPaneStep;
    return art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE) + art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
}

int wxAuiManagerEx::FloatLostPanes() {
    WrapSqueezedPanes();
    wxWindow* managed = GetManagedWindow();
    if (!managed) return 0;
    const int step = LostPaneStep();
    wxRect window = ScreenRectOf(*managed);
    window.height -= step;
    int moved = 0;
    // Floating some panes gives the others new places; one whose new place is again
    // nowhere is taken in the next round, below the ones before it.
    for (size_t round = 0; round < GetAllPanes().GetCount(); ++round) {
        const int before = moved;
        moved += FloatPanesOutside(window, step, moved);
        if (moved == before) break;
        Update();
    }
    return moved;
}

int wxAuiManagerEx::FloatPanesOutside(const wxRect& window, int step, int alreadyMoved) {
    int moved = 0;
    wxAuiPaneInfoArray& panes = GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        wxAuiPaneInfo& pane = panes[i];
        // The centre pane cannot float: it keeps whatever room is left.
        if (!pane.IsShown() || pane.IsFloating() || !pane.IsFloatable() || !pane.window) continue;
        // A pane the layout squeezed to nothing meets no part of the window either: the
        // user could not see it or reach it.
        if (ScreenRectOf(*pane.window).Intersects(window)) continue;
        pane.Float().FloatingPosition(window.x, window.y + (alreadyMoved + moved) * step);
        ++moved;
    }
    return moved;
}

namespace {

bool SameColumn(const wxAuiPaneInfo& a, const wxAuiPaneInfo& b) {
    return a.dock_direction == b.dock_direction && a.dock_layer == b.dock_layer && a.dock_row == b.dock_row;
}

bool IsDockedPanel(const wxAuiPaneInfo& pane) {
    return pane.IsShown() && pane.IsDocked() && !pane.IsToolbar() && pane.dock_direction != wxAUI_DOCK_CENTER &&
           pane.window != nullptr;
}

}  // namespace

bool wxAuiManagerEx::ColumnHasRoomFor(const wxAuiPaneInfo& shown) {
    wxWindow* managed = GetManagedWindow();
    if (!managed || !shown.window) return true;
    const wxRect client(ClientOriginOnScreen(*managed), managed->GetClientSize());
    // Below the column's lowest pane, down to the window's bottom, is what is left.
    int lowest = -1;
    wxAuiPaneInfoArray& panes = GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& pane = panes[i];
        if (&pane == &shown || !IsDockedPanel(pane) || !SameColumn(pane, shown)) continue;
        lowest = std::max(lowest, ScreenRectOf(*pane.window).GetBottom() + 1);
    }
    if (lowest < 0) return true;
    const int needed = shown.window->GetBestSize().y + LostPaneStep();
    return client.GetBottom() + 1 - lowest >= needed;
}

int wxAuiManagerEx::LastRow(int direction, int layer) {
    int lastRow = 0;
    wxAuiPaneInfoArray& panes = GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (IsDockedPanel(panes[i]) && panes[i].dock_direction == direction && panes[i].dock_layer == layer)
            lastRow = std::max(lastRow, panes[i].dock_row);
    return lastRow;
}

void wxAuiManagerEx::ShowDockedWithRoom(wxAuiPaneInfo& pane) {
    const bool docked = pane.IsDocked() && !pane.IsToolbar() && pane.dock_direction != wxAUI_DOCK_CENTER;
    if (docked && !pane.IsShown() && !ColumnHasRoomFor(pane)) {
        // A column of its own, beside the others on the same side and layer.
        const int lastRow = std::max(pane.dock_row, LastRow(pane.dock_direction, pane.dock_layer));
        pane.Row(lastRow + 1).Position(0);
    }
    pane.Show(true);
    Update();
}

wxAuiPaneInfo* wxAuiManagerEx::FirstSqueezedFollower() {
    wxAuiPaneInfoArray& panes = GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        wxAuiPaneInfo& pane = panes[i];
        if (!IsDockedPanel(pane) || pane.window->GetSize().y >= pane.window->GetBestSize().y) continue;
        bool leads = true;
        for (size_t j = 0; j < panes.GetCount() && leads; ++j)
            leads = j == i || !IsDockedPanel(panes[j]) || !SameColumn(panes[j], pane) || panes[j].dock_pos > pane.dock_pos;
        if (!leads) return &pane;
    }
    return nullptr;
}

bool wxAuiManagerEx::MoveToColumnWithRoom(wxAuiPaneInfo& moving) {
    wxWindow* managed = GetManagedWindow();
    if (!managed || !moving.window) return false;
    const int clientBottom = ClientOriginOnScreen(*managed).y + managed->GetClientSize().y;
    const int needed = moving.window->GetBestSize().y + LostPaneStep();
    wxAuiPaneInfoArray& panes = GetAllPanes();
    for (size_t c = 0; c < panes.GetCount(); ++c) {
        const wxAuiPaneInfo& candidate = panes[c];
        if (!IsDockedPanel(candidate) || candidate.dock_direction != moving.dock_direction ||
            SameColumn(candidate, moving))
            continue;
        // The candidate's column: its lowest pane decides the room left below.
        const wxAuiPaneInfo* lowest = &candidate;
        for (size_t i = 0; i < panes.GetCount(); ++i)
            if (IsDockedPanel(panes[i]) && SameColumn(panes[i], candidate) &&
                ScreenRectOf(*panes[i].window).GetBottom() > ScreenRectOf(*lowest->window).GetBottom())
                lowest = &panes[i];
        const int bottom = ScreenRectOf(*lowest->window).GetBottom() + 1;
        if (clientBottom - bottom < needed) continue;
        // Panes of fixed size sit at their positions in pixels: the next one below the lowest.
        const int position = lowest->dock_pos + lowest->window->GetSize().y + LostPaneStep();
        const wxAuiPaneInfo target = *lowest;
        ClosePositionGap(moving);
        moving.Direction(target.dock_direction).Layer(target.dock_layer).Row(target.dock_row).Position(position);
        return true;
    }
    return false;
}

void wxAuiManagerEx::ClosePositionGap(const wxAuiPaneInfo& leaving) {
    wxAuiPaneInfoArray& panes = GetAllPanes();
    // The next pane of the column takes the leaving pane's place, the ones after it follow.
    int next = -1;
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (&panes[i] != &leaving && IsDockedPanel(panes[i]) && SameColumn(panes[i], leaving) &&
            panes[i].dock_pos > leaving.dock_pos && (next < 0 || panes[i].dock_pos < next))
            next = panes[i].dock_pos;
    if (next < 0) return;
    const int gap = next - leaving.dock_pos;
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (&panes[i] != &leaving && IsDockedPanel(panes[i]) && SameColumn(panes[i], leaving) &&
            panes[i].dock_pos > leaving.dock_pos)
            panes[i].Position(panes[i].dock_pos - gap);
}

void wxAuiManagerEx::MoveTailToNewColumn(const wxAuiPaneInfo& first) {
    const wxAuiPaneInfo column = first;
    const int newRow = LastRow(column.dock_direction, column.dock_layer) + 1;
    wxAuiPaneInfoArray& panes = GetAllPanes();
    // Panes of fixed size sit at their positions in pixels: the moved ones keep their
    // distances from the first of them, now at the top.
    for (size_t i = 0; i < panes.GetCount(); ++i)
        if (IsDockedPanel(panes[i]) && SameColumn(panes[i], column) && panes[i].dock_pos >= column.dock_pos)
            panes[i].Row(newRow).Position(panes[i].dock_pos - column.dock_pos);
}

int wxAuiManagerEx::WrapSqueezedPanes() {
    Update();
    int moves = 0;
    // Each move takes a pane out of a column it cannot stay in whole: at most one move per pane.
    for (size_t round = 0; round < GetAllPanes().GetCount(); ++round) {
        wxAuiPaneInfo* squeezed = FirstSqueezedFollower();
        if (!squeezed) break;
        // Below the panes of another column where there is room; else, with the panes
        // after it, into a column of its own.
        if (!MoveToColumnWithRoom(*squeezed)) MoveTailToNewColumn(*squeezed);
        ++moves;
        Update();
    }
    return moves;
}

bool wxAuiManagerEx::LoadPerspectiveTranslated(const wxString& layout, bool update) {
    const bool loaded = LoadPerspective(layout, false);
    wxAuiPaneInfoArray& panes = GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) panes[i].Caption(wxGetTranslation(panes[i].name));
    // The update comes after the captions, so that the window shows the translated ones.
    if (loaded && update) Update();
    return loaded;
}

}  // namespace qb
