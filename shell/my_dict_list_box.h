#pragma once
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/vlbox.h>

// A list of wide texts drawn by the program itself: 32 pixels an item, the selected one in the desktop's
// highlight colours, the program's small icon at the right edge. No window of the program uses it.
class CMyDictListBox : public wxVListBox {
public:
    static constexpr int kItemHeight = 32;

    CMyDictListBox(wxWindow* parent, wxWindowID id);

    void SetItems(std::vector<std::u16string> items);
    const wxBitmap& GetIcon() const { return m_icon; }

    // The toolkit's drawing calls, public so that a test can draw an item into a picture.
    void DrawItem(wxDC& dc, const wxRect& rect, size_t item) const;
    wxCoord MeasureItem(size_t item) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t item) const override { DrawItem(dc, rect, item); }
    wxCoord OnMeasureItem(size_t item) const override { return MeasureItem(item); }
    void OnDrawBackground(wxDC&, const wxRect&, size_t) const override {}

private:
    std::vector<std::u16string> m_items;
    wxBitmap m_icon;
};
