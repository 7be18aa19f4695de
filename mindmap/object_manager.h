#pragma once
// The objects of the current list's scene, in 2400 slots whose index is the object's id. Creates word and
// shape objects, deletes them keeping the list's counts right, forwards per-object operations by id,
// iterates over the words, draws the scene every frame (shapes far to near, then the words) and runs the
// per-frame pick and drag pass that decides which object gets the mouse. Callers hold ids, never
// objects; -1 means none.
#include <cstdint>
#include <memory>

#include "mindmap/scene_object.h"
#include "mindmap/shape_pass.h"

class CObjectManager {
public:
    CObjectManager();
    ~CObjectManager();
    CObjectManager(const CObjectManager&) = delete;
    CObjectManager& operator=(const CObjectManager&) = delete;

    // --- life cycle and creation ---
    bool Reset();
    void DeleteAll();
    int CreateWordObject(const SceneObjectRow& row, const char16_t* text0, const char16_t* text1);
    int CreateShapeObject(const SceneObjectRow& row, const char16_t* meshName, const char16_t* pictureName);
    void FindNextFreeSlot();
    int GetNextFreeId() const { return m_nNextFreeId; }
    bool DeleteObject(int id);
    void DeleteShapesWithTexture(int textureId);

    // --- frame work ---
    bool Render();
    bool UpdateAndPick(int screenId);
    void UpdateObjects();
    bool IsDragging() const { return IsDragInProgress(); }
    void SetEditMode(bool on) { m_bEditMode = on; }
    bool IsEditMode() const { return m_bEditMode != 0; }
    void SetDrawShapes(bool on) { m_bDrawShapes = on; }
    bool IsDrawingShapes() const { return m_bDrawShapes != 0; }
    void SetDragOption(bool on) { m_bDragOption = on; }
    void SetDragOption2(bool on) { m_bDragOption2 = on; }
    // Drag settings kept for the mouse handling, which reads none of them; A, B and C are never written.
    void SetDragColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    ArgbColour GetDragColour() const { return m_nDragColour; }
    void SetDragValue(int value) { m_nDragValue = value; }
    int GetDragValue() const { return m_nDragValue; }
    float GetDragValueA() const { return m_fDragValues[0]; }
    float GetDragValueB() const { return m_fDragValues[1]; }
    float GetDragValueC() const { return m_fDragValues[2]; }
    void EmptyHook() {}
    void SetAlternatePositions(bool on) { SceneObjects().alternatePositions = on; }
    int GetDrawnWordCount() const { return m_nWordObjects; }
    int GetObjectsInViewCount() const { return m_nObjectsInView; }
    int GetPhrasesInViewCount() const { return m_nPhrasesInView; }
    bool WasObjectDragged() const { return SceneObjects().movedThisFrame; }

    // --- words and hover queries, in slot order ---
    // The hover queries answer for this frame's pointer: after the pass, the camera's pick ray may have
    // been moved to a new pointer, and then the objects in view are picked again before the answer.
    bool FirstWord(int* id);
    bool NextWord(int* id);
    bool IsWord(int id) const;
    bool GetHoveredWordSound(int voice, int* sound, int* id);
    bool GetHoveredWord(int* id);
    bool GetHoveredObject(int* id);
    // Every object in view that the camera's pick ray meets is under the mouse, every other one not.
    void PickUnderMouse();
    int CountWordsFullyInView() const;
    bool FirstWordFullyInView(int* id);
    bool NextWordFullyInView(int* id);

    // --- selection ---
    bool GetSelection(int side, int* id) const;
    void Select(int id);
    void Deselect(int id);
    void DeselectAll();

    // --- info field ---
    void ShowSide0TextInInfo(int id);
    void ShowSide1TextInInfo(int id);

    // --- per-id forwarders: the id must name an object unless said otherwise ---
    void GetObjectPosition(int id, float* x, float* y, float* z) const;
    void GetObjectPosition2(int id, float* x, float* y, float* z) const { GetObjectPosition(id, x, y, z); }
    void SetObjectPosition(int id, float x, float y, float z, bool checkBounds);
    void GetObjectScale(int id, float* x, float* y, float* z, int side) const;
    void SetObjectScale(int id, float x, float y, float z, int side);
    void SetObjectScaleAlways(int id, float x, float y, float z, int side);
    void SetObjectAngles(int id, float x, float y, float z, int side);
    void GetObjectAngles(int id, float* x, float* y, float* z, int side) const;
    void SetObjectColour(int id, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int side);
    ArgbColour GetObjectColourValue(int id, int side) const;
    void SetObjectEmissive(int id, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int side);
    void SetObjectSound(int id, int sound, int voice);
    // Voice -1 takes the voice the options choose.
    int GetObjectSound(int id, int voice) const;
    int GetObjectType(int id) const;
    const char16_t* GetObjectText(int id, int side) const;
    int GetObjectTextureId(int id) const;
    const char16_t* GetObjectName0(int id) const;
    const char16_t* GetObjectName1(int id) const;
    void GetObjectBounds(int id, int side, gfx::Vec3* min, gfx::Vec3* max) const;
    void ShowObjectText(int id, bool show, int side);
    void ShowWordSide0Text(int id, bool show);
    void ShowWordSide1Text(int id, bool show);
    void ShowAllSide0Text(bool show);
    void ShowAllSide1Text(bool show);
    void HighlightObject(int id, bool on);  // -1 is ignored
    void UnhighlightAll();
    void SetWrongMark(int id, bool on);
    void SetRightMark(int id, bool on);
    void ClearAnswerMarks();
    void UnfadeAllWords();
    void SetObjectFaded(int id, bool on);
    void SetSpinPitch(int id, bool on, float period);
    void SetSpinYaw(int id, bool on, float period);
    void SetSpinRoll(int id, bool on, float period);
    void SetObjectBlink(int id, bool on);
    bool IsObjectBlinking(int id) const;
    void SetBlinkAll(bool on);
    bool IsObjectPhrase(int id) const;
    bool IsHighlighted(int id) const;
    bool IsObjectTextShown(int id, int side) const;
    bool IsObjectCreated(int id, int side) const;
    bool IsOutOfView(int id) const;   // guarded: false for an empty slot
    bool IsFullyInView(int id) const;  // guarded: false for an empty slot
    void SetObjectFollowCamera(int id, bool on);  // with offset 0
    void SetObjectSpareFlag(int id, bool on);
    void SetBlinkInView(bool on);
    void HighlightAllInView(bool on);
    bool FindHoveredWord(int* id);
    bool IsAnyWordHovered();
    void CallHook10(int id, int value);
    void CallHook11(int id, int value);
    // The camera's look-at x at height 2 and depth 30, without the bounds test.
    void MoveToCameraX(int id);
    gfx::Vec3 GetObjectPositionVector(int id) const;
    bool RenderWord(int id);
    void UpdateAllWorldBoxes();
    void SetAllWordObjectScales(float x, float y, float z);

    // The object in a slot, or null for a bad id or an empty slot.
    CSceneObject* GetObject(int id) const;
    // The drawing of the shapes in Render, with its counts of draws.
    const CShapePass& GetShapePass() const { return m_ShapePass; }

private:
    static bool ValidId(int id) { return id >= 0 && id < kMaxSceneObjects; }
    static bool IsShapeType(int type) { return type == kSceneObjectShape || type == kSceneObjectPicture; }
    int Place(std::unique_ptr<CSceneObject> object);
    // Picks again when the pick ray or the drawn boxes changed since the last pick.
    void PickUnderMouseIfStale();
    bool PickRayMoved() const;
    bool FindWordFrom(int start, int* id, bool fullyInView);

    std::unique_ptr<CSceneObject> m_Objects[kMaxSceneObjects];
    int32_t m_nPhrasesInView = 0;
    int32_t m_nWordObjects = 0;
    int32_t m_nNextFreeId = 0;
    uint8_t m_bDragOption2 = 0;
    uint8_t m_bEditMode = 0;
    uint8_t m_bDrawShapes = 0;
    uint8_t m_bDragOption = 0;
    uint8_t m_DragColourBytes[4] = {};  // r, g, b, a as given
    ArgbColour m_nDragColour = 0;
    int32_t m_nDragValue = 0;
    float m_fDragValues[3] = {};
    int32_t m_nWordIterator = 0;
    int32_t m_nObjectsInView = 0;
    CShapePass m_ShapePass;
    // The pick ray and the render the under-mouse flags were last found with.
    bool m_bPicked = false;
    gfx::Vec3 m_vPickedOrigin, m_vPickedDirection;
    uint32_t m_nRenders = 0, m_nPickedRender = 0;
};

extern CObjectManager* g_pObjectManager;

// The text of an object's side as the screens show and compare it: "" without the manager, the object or
// its text.
const char16_t* ObjectText(int id, int side);
