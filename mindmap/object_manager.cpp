/*
 * Owns the scene's words and shapes in a fixed array of slots, where the slot number is the id
 * callers use. Creating an object fills the next free slot; deleting one also updates the current
 * list's row and counts. Render draws shapes far to near and then the words, and leaves behind the
 * view counters and a render number. UpdateAndPick then works out what the pointer is on and hands
 * the mouse to objects, while hover queries repeat the pick if a render or a pointer move has made
 * it stale. Selection and drag state live in the record returned by SceneObjects, shared with the
 * objects themselves. Most of the rest forwards a call to one object by id.
 */
#include "mindmap/object_manager.h"

#include <utility>

#include "data/globals.h"
#include "data/list_record.h"
#include "mindmap/info_field.h"
#include "mindmap/shape_object.h"
#include "mindmap/word_object.h"
#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/input_manager.h"

// Starts null and is not assigned here; ObjectText is the one function below that tests it before
// use.
CObjectManager* g_pObjectManager = nullptr;

CObjectManager::CObjectManager() = default;

// Goes through DeleteAll so that each object gets its Release call before it is destroyed.
CObjectManager::~CObjectManager() { DeleteAll(); }

// Resets counters and drag options but leaves the slots alone. Objects still present have to go
// through DeleteAll first: with the next free id back at 0, the next Place would replace the
// object in slot 0 without calling its Release.
bool CObjectManager::Reset() {
    m_nPhrasesInView = 0;
    m_nWordObjects = 0;
    m_nNextFreeId = 0;
    m_bDragOption = 0;
    m_bDragOption2 = 0;
    return true;
}

// With the slots empty, id 0 is free again, which also ends the "full" state (-1) of
// m_nNextFreeId.
void CObjectManager::DeleteAll() {
    for (auto& object : m_Objects) {
        if (!object) continue;
        object->Release();
        object.reset();
    }
    m_nNextFreeId = 0;
}

// The one checked way from an id to an object: null for an id out of range and for an empty slot.
// The forwarders rely on it, so they need no range test of their own.
CSceneObject* CObjectManager::GetObject(int id) const { return ValidId(id) ? m_Objects[id].get() : nullptr; }

// Takes ownership of the object. The caller must have ruled out m_nNextFreeId == -1, which would
// index before the array. The id is kept in a local because FindNextFreeSlot moves m_nNextFreeId
// on.
int CObjectManager::Place(std::unique_ptr<CSceneObject> object) {
    const int id = m_nNextFreeId;
    m_Objects[id] = std::move(object);
    FindNextFreeSlot();
    return id;
}

// Returns the new id, or -1 when no slot is free. Create is told the id before the object is
// stored, so nothing between it and Place may change m_nNextFreeId, or the object would carry a
// different id from its slot.
int CObjectManager::CreateWordObject(const SceneObjectRow& row, const char16_t* text0, const char16_t* text1) {
    if (m_nNextFreeId == -1) return -1;
    auto word = std::make_unique<CWordObject>();
    word->Create(m_nNextFreeId, row, text0, text1);
    return Place(std::move(word));
}

int CObjectManager::CreateShapeObject(const SceneObjectRow& row, const char16_t* meshName,
                                      const char16_t* pictureName) {
    if (m_nNextFreeId == -1) return -1;
    auto shape = std::make_unique<CShapeObject>();
    // A shape whose model does not load keeps its slot, never drawn or picked.
    shape->Create(m_nNextFreeId, row, meshName, pictureName);
    return Place(std::move(shape));
}

// Searches upwards from the slot just filled, then wraps round to the start. The old slot itself
// is never looked at, since it counts as taken. With 2400 slots and old = 2399, the candidate 2400
// is out of range, the first loop does not run and the second tries 0 to 2398. The result is -1
// when both loops find nothing.
void CObjectManager::FindNextFreeSlot() {
    if (m_nNextFreeId == -1) return;
    const int old = m_nNextFreeId;
    const int candidate = old + 1;
    if (candidate < kMaxSceneObjects && !m_Objects[candidate]) {
        m_nNextFreeId = candidate;
        return;
    }
    for (int id = candidate; id < kMaxSceneObjects; ++id) {
        if (!m_Objects[id]) {
            m_nNextFreeId = id;
            return;
        }
    }
    for (int id = 0; id < old; ++id) {
        if (!m_Objects[id]) {
            m_nNextFreeId = id;
            return;
        }
    }
    m_nNextFreeId = -1;
}

// Removes the object from the scene and from the current list together. The counts lowered belong
// to the list in the current slot, so the object must be one of that list's. Returns what Remove
// reports, or false when there is no such object; the slot is emptied even when Remove reports
// false.
bool CObjectManager::DeleteObject(int id) {
    CSceneObject* object = GetObject(id);
    if (!object) return false;
    // The row is reached through the object, so it has to be given back before the slot is reset.
    if (object->GetRow().IsSet()) *object->GetRow().used = 0;
    ListRecord& list = g_ListRecords[g_Globals.GetCurrentListSlot()];
    // Anything that is not a word is counted as a model, pictures included. The test below keeps
    // the count from going under zero.
    int32_t& count = object->GetType() == kSceneObjectWord ? list.nWordCount : list.nModelCount;
    if (count > 0) --count;
    SceneObjectShared& shared = SceneObjects();
    // Without this the shared selection would go on naming an id that a later object may take
    // over.
    if (shared.selectedId == id) shared.selectedId = -1;
    const bool removed = object->Remove();
    m_Objects[id].reset();
    return removed;
}

// Only objects of the picture type are matched; other shapes with the same texture stay.
// DeleteObject destroys what the local pointer refers to, so the pointer is fetched anew for each
// id and not used after the call.
void CObjectManager::DeleteShapesWithTexture(int textureId) {
    for (int id = 0; id < kMaxSceneObjects; ++id) {
        const CSceneObject* object = m_Objects[id].get();
        if (object && object->GetType() == kSceneObjectPicture && object->GetTextureId() == textureId) {
            DeleteObject(id);
        }
    }
}

// Draws one frame and rebuilds the view counters from zero. The raised render number tells
// PickUnderMouseIfStale that an earlier pick may no longer match the picture.
bool CObjectManager::Render() {
    ++m_nRenders;
    m_nPhrasesInView = m_nWordObjects = m_nObjectsInView = 0;
    SetDefaultRenderStates();

    int shapes[kMaxSceneObjects];
    int count = 0;
    for (int id = 0; id < kMaxSceneObjects; ++id) {
        const CSceneObject* object = m_Objects[id].get();
        if (object && IsShapeType(object->GetType()) && object->IsCreated(0)) shapes[count++] = id;
    }
    // Far to near: n - 1 passes over neighbouring pairs.
    for (int pass = 0; pass + 1 < count; ++pass) {
        // Only a strictly farther neighbour moves forward, so shapes at equal depth keep their id
        // order from frame to frame. Depths 10, 30, 20 become 30, 10, 20 and then 30, 20, 10
        // within the first pass.
        for (int i = 0; i + 1 < count; ++i) {
            if (m_Objects[shapes[i + 1]]->GetPositionVector().z > m_Objects[shapes[i]]->GetPositionVector().z) {
                std::swap(shapes[i], shapes[i + 1]);
            }
        }
    }
    // With shapes switched off they are neither drawn nor added to m_nObjectsInView; words are
    // handled below in either case.
    if (m_bDrawShapes) {
        m_ShapePass.Begin();
        for (int i = 0; i < count; ++i) {
            CSceneObject& shape = *m_Objects[shapes[i]];
            if (auto* merged = dynamic_cast<CShapeObject*>(&shape)) {
                m_ShapePass.Draw(*merged);
            } else {
                // This object draws itself outside the shape pass. What the pass has gathered so
                // far lies farther away and must be drawn first, or the far-to-near order would
                // break.
                m_ShapePass.Flush();
                shape.Render();
            }
            if (!shape.IsOutOfView()) ++m_nObjectsInView;
        }
        m_ShapePass.End();
    }
    // Words start from the default states again, whatever the shapes drawn before them have set.
    SetDefaultRenderStates();
    for (auto& object : m_Objects) {
        if (!object || object->GetType() != kSceneObjectWord) continue;
        // Counts word objects whether or not they are in view, while the phrase count below takes
        // only phrases wholly in view.
        ++m_nWordObjects;
        object->Render();
        if (!object->IsOutOfView()) ++m_nObjectsInView;
        if (object->IsFullyInView() && object->IsPhrase()) ++m_nPhrasesInView;
    }
    return true;
}

// The flag is cleared before the objects run, so that afterwards it speaks only of this frame. The
// argument is ignored.
bool CObjectManager::UpdateAndPick(int) {
    SceneObjects().movedThisFrame = false;
    UpdateObjects();
    return true;
}

// Gathers the objects in view, sorts them by closeness, refreshes the hover flags and then decides
// who gets the mouse. In edit mode without Shift it goes to one object: the one being dragged, or
// else the first one hit. Otherwise, or when nothing is hit, each listed object is served in turn.
void CObjectManager::UpdateObjects() {
    SceneObjectShared& shared = SceneObjects();
    g_Globals.SetCursorKind(0);
    int listed[kMaxSceneObjects];
    float key[kMaxSceneObjects];
    int count = 0;
    for (int id = 0; id < kMaxSceneObjects; ++id) {
        const CSceneObject* object = m_Objects[id].get();
        if (!object || !object->IsCreated(0) || object->IsOutOfView()) continue;
        listed[count] = id;
        // The added 1000 puts shapes behind words: a word at z 500 has key 500 and comes before a
        // shape at z 5 with key 1005. This holds as long as depths differ by less than 1000.
        key[count] = object->GetPositionVector().z + (IsShapeType(object->GetType()) ? 1000.0f : 0.0f);
        ++count;
    }
    // Near to far, words before shapes.
    for (int pass = 0; pass + 1 < count; ++pass) {
        for (int i = 0; i + 1 < count; ++i) {
            // Keys and ids are swapped together, since key[i] must go on describing listed[i].
            // Equal keys are left in id order.
            if (key[i + 1] < key[i]) {
                std::swap(key[i], key[i + 1]);
                std::swap(listed[i], listed[i + 1]);
            }
        }
    }
    // Every object, not only the one that gets the mouse, shows whether this frame's pointer is on it:
    // a flag left from an earlier frame would make a hover query answer with a word the pointer has left.
    PickUnderMouse();
    const CInputManager* input = g_pInputManager;
    // A missing input manager counts as a released button, so a drag or resize lock cannot outlast
    // it.
    if (!input || !input->IsLeftButtonHeld()) {
        shared.dragInProgress = false;
        shared.resizeLock = false;
    }
    if (m_bEditMode && !(input && input->IsShiftHeld())) {
        // A drag stays with its object even when the pointer slips off it or crosses a nearer one.
        // The object is looked up by id, so one deleted in mid-drag is simply skipped.
        if (shared.dragInProgress) {
            if (CSceneObject* dragged = GetObject(shared.draggedId)) dragged->HandleMouse();
            return;
        }
        for (int i = 0; i < count; ++i) {
            CSceneObject& object = *m_Objects[listed[i]];
            // The list runs near to far with words first, so the first hit takes the mouse and
            // whatever lies behind it gets nothing. Hidden sides are not tested here, although
            // PickUnderMouse does include them in edit mode.
            if (!object.PickTest(false)) continue;
            object.HandleMouse();
            if (object.IsBeingDragged()) object.ApplyResize();
            return;
        }
    }
    for (int i = 0; i < count; ++i) {
        // The list holds ids and the slot is read again here, so an object removed by the handler
        // of an earlier entry is passed over.
        CSceneObject* object = m_Objects[listed[i]].get();
        if (!object || !object->IsCreated(0)) continue;
        if (m_bEditMode) {
            object->HandleMouse();
            object->UpdateBlink();
            if (object->IsBeingDragged()) object->ApplyResize();
        } else {
            // Outside edit mode objects get Update instead of HandleMouse and ApplyResize, so they
            // cannot be resized from here.
            object->UpdateBlink();
            object->Update();
        }
    }
}

// The common search behind the four First/Next functions. They share a single iterator, so two
// walks must not be nested, and a walk has to begin with a First call. With words in slots 3 and
// 7, the calls give 3, then 7, then false, with the iterator at 4, 8 and finally the end. A
// negative start counts as 0, and *id is left unchanged when nothing is found.
bool CObjectManager::FindWordFrom(int start, int* id, bool fullyInView) {
    for (int i = start < 0 ? 0 : start; i < kMaxSceneObjects; ++i) {
        const CSceneObject* object = m_Objects[i].get();
        if (!object || object->GetType() != kSceneObjectWord) continue;
        if (fullyInView && !(object->IsShown() && object->IsFullyInView())) continue;
        *id = i;
        m_nWordIterator = i + 1;
        return true;
    }
    // Parked at the end, so further Next calls keep returning false until a First call starts
    // again.
    m_nWordIterator = kMaxSceneObjects;
    return false;
}

bool CObjectManager::FirstWord(int* id) { return FindWordFrom(0, id, false); }
bool CObjectManager::NextWord(int* id) { return FindWordFrom(m_nWordIterator, id, false); }
bool CObjectManager::FirstWordFullyInView(int* id) { return FindWordFrom(0, id, true); }
bool CObjectManager::NextWordFullyInView(int* id) { return FindWordFrom(m_nWordIterator, id, true); }

// Applies the same test as the FullyInView walk but leaves the iterator alone, so it may be called
// in the middle of a walk.
int CObjectManager::CountWordsFullyInView() const {
    int n = 0;
    for (const auto& object : m_Objects) {
        if (object && object->GetType() == kSceneObjectWord && object->IsShown() && object->IsFullyInView()) ++n;
    }
    return n;
}

bool CObjectManager::IsWord(int id) const {
    const CSceneObject* object = GetObject(id);
    return object && object->GetType() == kSceneObjectWord;
}

// Sets the hover flag of each object, to false as well as to true, then remembers the pick ray and
// the render number it was made for. PickTest runs only for objects that are created and in view.
void CObjectManager::PickUnderMouse() {
    // The objects in view are picked as the pass picks them: in edit mode hidden sides too.
    const bool includeHidden = m_bEditMode != 0;
    for (auto& object : m_Objects) {
        if (!object) continue;
        object->SetUnderMouse(object->IsCreated(0) && !object->IsOutOfView() && object->PickTest(includeHidden));
    }
    // Without a camera there is no ray to compare with later, so the pick is not marked as one
    // that can go stale.
    m_bPicked = g_pCameraManager != nullptr;
    if (g_pCameraManager) {
        g_pCameraManager->GetPickOrigin(&m_vPickedOrigin);
        m_vPickedDirection = *g_pCameraManager->GetPickDirection();
    }
    m_nPickedRender = m_nRenders;
}

// Needs a camera; the caller tests for one first. Exact comparison is right here because the
// values are compared with stored copies of themselves: any difference at all calls for a new
// pick.
bool CObjectManager::PickRayMoved() const {
    gfx::Vec3 origin;
    g_pCameraManager->GetPickOrigin(&origin);
    const gfx::Vec3& direction = *g_pCameraManager->GetPickDirection();
    return origin.x != m_vPickedOrigin.x || origin.y != m_vPickedOrigin.y || origin.z != m_vPickedOrigin.z ||
           direction.x != m_vPickedDirection.x || direction.y != m_vPickedDirection.y ||
           direction.z != m_vPickedDirection.z;
}

// Lets several hover queries in one frame share a single pick. It repeats an earlier pick but
// never makes the first one, so before PickUnderMouse has run with a camera the flags stay as they
// are.
void CObjectManager::PickUnderMouseIfStale() {
    if (!m_bPicked || !g_pCameraManager) return;
    if (m_nPickedRender != m_nRenders || PickRayMoved()) PickUnderMouse();
}

// If several words lie under the pointer, the lowest id wins, not the nearest word. On a miss
// *sound is -1 and *id is not written. The voice is passed on as given; the special value -1 is
// translated only in GetObjectSound.
bool CObjectManager::GetHoveredWordSound(int voice, int* sound, int* id) {
    PickUnderMouseIfStale();
    *sound = -1;
    for (int i = 0; i < kMaxSceneObjects; ++i) {
        const CSceneObject* object = m_Objects[i].get();
        if (!object || !object->IsUnderMouse() || object->GetType() != kSceneObjectWord || !object->IsShown() ||
            object->IsOutOfView()) {
            continue;
        }
        *sound = object->GetSound(voice);
        *id = i;
        return true;
    }
    return false;
}

// Gives -1 in *id on a miss, unlike FindHoveredWord, which gives 0.
bool CObjectManager::GetHoveredWord(int* id) {
    PickUnderMouseIfStale();
    *id = -1;
    for (int i = 0; i < kMaxSceneObjects; ++i) {
        const CSceneObject* object = m_Objects[i].get();
        if (object && object->IsUnderMouse() && object->GetType() == kSceneObjectWord && object->IsShown()) {
            *id = i;
            return true;
        }
    }
    return false;
}

// Accepts shapes as well as words, again taking the lowest id rather than the nearest object.
bool CObjectManager::GetHoveredObject(int* id) {
    PickUnderMouseIfStale();
    *id = -1;
    for (int i = 0; i < kMaxSceneObjects; ++i) {
        const CSceneObject* object = m_Objects[i].get();
        if (object && object->IsUnderMouse() && object->IsShown()) {
            *id = i;
            return true;
        }
    }
    return false;
}

// True only when the given side of the selected object is selected. *id may already be filled when
// the side test fails, so callers have to go by the result.
bool CObjectManager::GetSelection(int side, int* id) const {
    if (!GetSelectedObjectId(id)) return false;
    const CSceneObject* object = GetObject(*id);
    return object && object->IsSelected(side);
}

// Does not deselect the object chosen before: its own flag stays on while the shared id moves to
// the new one. Callers wanting a single selection call DeselectAll first. An id without an object
// changes nothing.
void CObjectManager::Select(int id) {
    if (CSceneObject* object = GetObject(id)) {
        object->SetSelected(true);
        SceneObjects().selectedId = id;
    }
}

// Clears the object's own flag only; the shared selected id is not touched here, while DeselectAll
// resets it.
void CObjectManager::Deselect(int id) {
    if (CSceneObject* object = GetObject(id)) object->SetSelected(false);
}

// Also drops hover flags and pick sides. The hover queries then find nothing until the next
// render, pointer move or update brings a new pick.
void CObjectManager::DeselectAll() {
    for (auto& object : m_Objects) {
        if (!object) continue;
        object->SetSelected(false);
        object->SetUnderMouse(false);
        object->ClearPickSides();
    }
    SceneObjects().selectedId = -1;
}

void CObjectManager::ShowSide0TextInInfo(int id) {
    // -1 has to be tested before the lookup: it puts an empty text in the field, whereas any other
    // id without an object leaves the field as it was.
    if (id == -1) {
        ShowTextInInfoField(u"", 0);
    } else if (const CSceneObject* object = GetObject(id)) {
        ShowTextInInfoField(object->GetText(0), 0);
    }
}

void CObjectManager::ShowSide1TextInInfo(int id) {
    if (id == -1) {
        ShowTextInInfoField(u"", 0);
    } else if (const CSceneObject* object = GetObject(id)) {
        ShowTextInInfoField(object->GetText(1), 0);
    }
}

// The forwarders below do nothing for a bad id or an empty slot rather than reach past the slots.

void CObjectManager::GetObjectPosition(int id, float* x, float* y, float* z) const {
    *x = *y = *z = 0;
    if (const CSceneObject* object = GetObject(id)) object->GetPosition(x, y, z);
}

void CObjectManager::SetObjectPosition(int id, float x, float y, float z, bool checkBounds) {
    if (CSceneObject* object = GetObject(id)) object->SetPosition(x, y, z, checkBounds);
}

// The outputs are zeroed first, so a missing object reads as scale 0. The last argument is
// ignored.
void CObjectManager::GetObjectScale(int id, float* x, float* y, float* z, int) const {
    *x = *y = *z = 0;
    if (const CSceneObject* object = GetObject(id)) object->GetScale(x, y, z);
}

void CObjectManager::SetObjectScale(int id, float x, float y, float z, int side) {
    if (CSceneObject* object = GetObject(id)) object->SetScale(side, x, y, z, true);
}

void CObjectManager::SetObjectScaleAlways(int id, float x, float y, float z, int side) {
    if (CSceneObject* object = GetObject(id)) object->SetScaleAlways(side, x, y, z, true);
}

void CObjectManager::SetObjectAngles(int id, float x, float y, float z, int side) {
    if (CSceneObject* object = GetObject(id)) object->SetAngles(side, x, y, z);
}

void CObjectManager::GetObjectAngles(int id, float* x, float* y, float* z, int side) const {
    *x = *y = *z = 0;
    if (const CSceneObject* object = GetObject(id)) object->GetAngles(side, x, y, z);
}

void CObjectManager::SetObjectColour(int id, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int side) {
    if (CSceneObject* object = GetObject(id)) object->SetColour(r, g, b, a, side);
}

// A missing object gives 0, which cannot be told apart from a colour whose value is 0.
ArgbColour CObjectManager::GetObjectColourValue(int id, int side) const {
    const CSceneObject* object = GetObject(id);
    return object ? object->GetColourValue(side) : 0;
}

void CObjectManager::SetObjectEmissive(int id, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int side) {
    if (CSceneObject* object = GetObject(id)) object->SetEmissive(r, g, b, a, side);
}

void CObjectManager::SetObjectSound(int id, int sound, int voice) {
    if (CSceneObject* object = GetObject(id)) object->SetSound(sound, voice);
}

int CObjectManager::GetObjectSound(int id, int voice) const {
    const CSceneObject* object = GetObject(id);
    if (!object) return -1;
    // Voice -1 stands for the speech side currently set in the globals.
    if (voice == -1) voice = g_Globals.GetSpeechSide();
    return object->GetSound(voice);
}

int CObjectManager::GetObjectType(int id) const {
    const CSceneObject* object = GetObject(id);
    return object ? object->GetType() : 0;
}

const char16_t* CObjectManager::GetObjectText(int id, int side) const {
    const CSceneObject* object = GetObject(id);
    return object ? object->GetText(side) : u"";
}

// Never returns null: a missing manager, a missing object and an object without text all give an
// empty string, so callers can use the result directly.
const char16_t* ObjectText(int id, int side) {
    const char16_t* text = g_pObjectManager ? g_pObjectManager->GetObjectText(id, side) : nullptr;
    return text ? text : u"";
}

int CObjectManager::GetObjectTextureId(int id) const {
    const CSceneObject* object = GetObject(id);
    return object ? object->GetTextureId() : -1;
}

const char16_t* CObjectManager::GetObjectName0(int id) const {
    const CSceneObject* object = GetObject(id);
    return object ? object->GetName0() : u"";
}

const char16_t* CObjectManager::GetObjectName1(int id) const {
    const CSceneObject* object = GetObject(id);
    return object ? object->GetName1() : u"";
}

void CObjectManager::GetObjectBounds(int id, int side, gfx::Vec3* min, gfx::Vec3* max) const {
    *min = *max = gfx::Vec3{};
    if (const CSceneObject* object = GetObject(id)) object->GetBounds(side, min, max);
}

void CObjectManager::ShowObjectText(int id, bool show, int side) {
    if (CSceneObject* object = GetObject(id)) object->ShowText(show, side);
}

void CObjectManager::ShowWordSide0Text(int id, bool show) {
    // IsWord has already proved the id valid and the slot filled, so the array can be indexed
    // directly. Shapes are left alone here, unlike in ShowObjectText.
    if (IsWord(id)) m_Objects[id]->ShowText(show, 0);
}

void CObjectManager::ShowWordSide1Text(int id, bool show) {
    if (IsWord(id)) m_Objects[id]->ShowText(show, 1);
}

void CObjectManager::ShowAllSide0Text(bool show) {
    for (int id = 0; id < kMaxSceneObjects; ++id) ShowWordSide0Text(id, show);
}

void CObjectManager::ShowAllSide1Text(bool show) {
    for (int id = 0; id < kMaxSceneObjects; ++id) ShowWordSide1Text(id, show);
}

void CObjectManager::HighlightObject(int id, bool on) {
    if (CSceneObject* object = GetObject(id)) object->SetHighlight(on);
}

void CObjectManager::UnhighlightAll() {
    for (auto& object : m_Objects) {
        if (object) object->SetHighlight(false);
    }
}

void CObjectManager::SetWrongMark(int id, bool on) {
    if (CSceneObject* object = GetObject(id)) object->SetWrongMark(on);
}

void CObjectManager::SetRightMark(int id, bool on) {
    if (CSceneObject* object = GetObject(id)) object->SetRightMark(on);
}

// Only words are visited; a mark put on a shape through SetWrongMark or SetRightMark stays.
void CObjectManager::ClearAnswerMarks() {
    for (auto& object : m_Objects) {
        if (!object || object->GetType() != kSceneObjectWord) continue;
        object->SetWrongMark(false);
        object->SetRightMark(false);
    }
}

void CObjectManager::UnfadeAllWords() {
    for (auto& object : m_Objects) {
        if (object && object->GetType() == kSceneObjectWord) object->SetFaded(false);
    }
}

void CObjectManager::SetObjectFaded(int id, bool on) {
    if (CSceneObject* object = GetObject(id)) object->SetFaded(on);
}

void CObjectManager::SetSpinPitch(int id, bool on, float period) {
    if (CSceneObject* object = GetObject(id)) object->SetSpinPitch(on, period);
}

void CObjectManager::SetSpinYaw(int id, bool on, float period) {
    if (CSceneObject* object = GetObject(id)) object->SetSpinYaw(on, period);
}

void CObjectManager::SetSpinRoll(int id, bool on, float period) {
    if (CSceneObject* object = GetObject(id)) object->SetSpinRoll(on, period);
}

void CObjectManager::SetObjectBlink(int id, bool on) {
    if (CSceneObject* object = GetObject(id)) object->SetBlink(on);
}

bool CObjectManager::IsObjectBlinking(int id) const {
    const CSceneObject* object = GetObject(id);
    return object && object->IsBlinking();
}

void CObjectManager::SetBlinkAll(bool on) {
    for (auto& object : m_Objects) {
        if (object) object->SetBlink(on);
    }
}

bool CObjectManager::IsObjectPhrase(int id) const {
    const CSceneObject* object = GetObject(id);
    return object && object->IsPhrase();
}

bool CObjectManager::IsHighlighted(int id) const {
    const CSceneObject* object = GetObject(id);
    return object && object->IsHighlighted();
}

bool CObjectManager::IsObjectTextShown(int id, int side) const {
    const CSceneObject* object = GetObject(id);
    return object && object->IsTextShown(side);
}

bool CObjectManager::IsObjectCreated(int id, int side) const {
    const CSceneObject* object = GetObject(id);
    return object && object->IsCreated(side);
}

// False also for a missing object, so false alone does not prove that something is visible.
bool CObjectManager::IsOutOfView(int id) const {
    const CSceneObject* object = GetObject(id);
    return object && object->IsOutOfView();
}

bool CObjectManager::IsFullyInView(int id) const {
    const CSceneObject* object = GetObject(id);
    return object && object->IsFullyInView();
}

void CObjectManager::SetObjectFollowCamera(int id, bool on) {
    if (CSceneObject* object = GetObject(id)) object->SetFollowCamera(on, 0);
}

void CObjectManager::SetObjectSpareFlag(int id, bool on) {
    if (CSceneObject* object = GetObject(id)) object->SetSpareFlag(on);
}

// Touches only what is in view at the time of the call. An object that started blinking and then
// left the view is not stopped by a later call with false; SetBlinkAll reaches it.
void CObjectManager::SetBlinkInView(bool on) {
    for (auto& object : m_Objects) {
        if (object && object->IsShown() && !object->IsOutOfView()) object->SetBlink(on);
    }
}

// Has the same limit as SetBlinkInView: to clear highlights on objects that have left the view,
// use UnhighlightAll.
void CObjectManager::HighlightAllInView(bool on) {
    for (auto& object : m_Objects) {
        if (object && object->IsShown() && !object->IsOutOfView()) object->SetHighlight(on);
    }
}

// On a miss *id is 0, which is also a valid id, so the return value must be checked.
bool CObjectManager::FindHoveredWord(int* id) {
    PickUnderMouseIfStale();
    *id = 0;
    for (int i = 0; i < kMaxSceneObjects; ++i) {
        const CSceneObject* object = m_Objects[i].get();
        if (object && object->IsUnderMouse() && object->GetType() == kSceneObjectWord && object->IsShown()) {
            *id = i;
            return true;
        }
    }
    return false;
}

bool CObjectManager::IsAnyWordHovered() {
    int id = 0;
    return FindHoveredWord(&id);
}

void CObjectManager::CallHook10(int id, int value) {
    if (CSceneObject* object = GetObject(id)) object->Hook10(value);
}

void CObjectManager::CallHook11(int id, int value) {
    if (CSceneObject* object = GetObject(id)) object->Hook11(value);
}

// Takes only x from the camera's look-at point; y and z are fixed. Looking at x = 12.5 puts the
// object at (12.5, 2, 30), with the bounds check turned off.
void CObjectManager::MoveToCameraX(int id) {
    CSceneObject* object = GetObject(id);
    if (!object || !g_pCameraManager) return;
    object->SetPosition(g_pCameraManager->GetLookAt()->x, 2, 30, false);
}

gfx::Vec3 CObjectManager::GetObjectPositionVector(int id) const {
    const CSceneObject* object = GetObject(id);
    return object ? object->GetPositionVector() : gfx::Vec3{};
}

// Draws a single object outside the normal pass. The type is not tested, so a shape id is drawn
// too. Neither the counters nor the render number change, so this call does not make a pick stale.
bool CObjectManager::RenderWord(int id) {
    CSceneObject* object = GetObject(id);
    if (!object || !object->IsCreated(0)) return false;
    return object->Render();
}

void CObjectManager::UpdateAllWorldBoxes() {
    for (auto& object : m_Objects) {
        if (!object) continue;
        for (int side = 0; side < 2; ++side) {
            // A side whose text is hidden keeps the box it had, so boxes need updating again after
            // such a side is shown.
            if (object->IsTextShown(side)) object->UpdateWorldBox(side);
        }
    }
}

// Scales both sides alike, so a word keeps its size when the other side is shown. Shapes are not
// affected.
void CObjectManager::SetAllWordObjectScales(float x, float y, float z) {
    for (auto& object : m_Objects) {
        if (!object || object->GetType() != kSceneObjectWord) continue;
        object->SetScale(0, x, y, z, true);
        object->SetScale(1, x, y, z, true);
    }
}
