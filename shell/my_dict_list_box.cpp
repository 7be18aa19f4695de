/*
 * Keeps the texts in m_items and lets the toolkit's list call back by row index for heights and
 * drawing. The background override in the class does nothing, so DrawItem alone paints a row,
 * selection colour included.
 */
#include "shell/my_dict_list_box.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "data/wide_text.h"
#include "shell/bar_pictures.h"

namespace {

// The program's frame icon at the size of a small icon.
wxBitmap SmallProgramIcon() {
    wxImage icon = LoadBarPicture("icon133", wxSize(32, 32)).ConvertToImage();
    icon.Rescale(16, 16, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(icon);
}

}  // namespace

CMyDictListBox::CMyDictListBox(wxWindow* parent, wxWindowID id)
    : wxVListBox(parent, id), m_icon(SmallProgramIcon()) {}

void CMyDictListBox::SetItems(std::vector<std::u16string> items) {
    m_items = std::move(items);
    // Set after the texts are in place, so that each index the toolkit asks for has its text.
    SetItemCount(m_items.size());
    Refresh();
}

wxCoord CMyDictListBox::MeasureItem(size_t) const { return kItemHeight; }

void CMyDictListBox::DrawItem(wxDC& dc, const wxRect& rect, size_t item) const {
    // An empty text leaves its row unpainted, even when it is selected.
    if (item >= m_items.size() || m_items[item].empty()) return;
    const bool selected = IsSelected(item);
    const wxColour fill = selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT) : GetBackgroundColour();
    const wxColour ink = selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT) : GetForegroundColour();
    // The caller's colours come back afterwards.
    const wxBrush oldBrush = dc.GetBrush();
    const wxPen oldPen = dc.GetPen();
    const wxColour oldInk = dc.GetTextForeground();
    dc.SetBrush(wxBrush(fill));
    dc.SetPen(wxPen(fill));
    dc.DrawRectangle(rect);
    dc.SetTextForeground(ink);
    const wxString text = wxString::FromUTF8(WideToUtf8(m_items[item].c_str()));
    const wxSize extent = dc.GetTextExtent(text);
    // Centred by height: a text 18 pixels high in a 32-pixel row starts (32 - 18) / 2 = 7 pixels
    // down.
    dc.DrawText(text, rect.x + 2, rect.y + (rect.height - extent.y) / 2);
    if (m_icon.IsOk()) {
        // GetRight is the last pixel inside the row: at x 0 and width 200 it is 199, so a 16-pixel
        // icon starts at 182.
        dc.DrawBitmap(m_icon, rect.GetRight() - m_icon.GetWidth() - 1, rect.y + (rect.height - m_icon.GetHeight()) / 2,
                      true);
    }
    dc.SetTextForeground(oldInk);
    dc.SetPen(oldPen);
    dc.SetBrush(oldBrush);
}
