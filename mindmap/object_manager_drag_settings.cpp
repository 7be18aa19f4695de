/*
 * Keeps the drag colour twice: as separate bytes and packed with alpha on top.
 */
#include "mindmap/object_manager.h"

void CObjectManager::SetDragColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    m_DragColourBytes[0] = r;
    m_DragColourBytes[1] = g;
    m_DragColourBytes[2] = b;
    m_DragColourBytes[3] = a;
    m_nDragColour = MakeArgb(a, r, g, b);
}
