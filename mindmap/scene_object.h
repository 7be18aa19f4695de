#pragma once
// The base of every object a list shows in its 3D scene: words, shapes with or without a picture, and the
// waveforms of the pronunciation screen. It holds what all kinds share (the row with position, scale and
// colours, two sides with their own colour, material, rotation and view state, answer marks, highlight,
// fading, spins, blinking and the mouse state) and does what works alike for every kind: the world
// transform and view test of a side, the pick test of the mouse ray against the side's box, the drag
// bounds, and the selecting and dragging with the mouse.
#include <cstdint>

#include "mindmap/scene_object_row.h"
#include "platform/gfx/gfx_types.h"

constexpr int kMaxSceneObjects = 2400;
constexpr int kSceneObjectNameWidth = 257;

enum SceneObjectType : int32_t {
    kSceneObjectWord = 1,
    kSceneObjectWaveform = 4,
    kSceneObjectShape = 5,
    kSceneObjectPicture = 6,
};

// The state all scene objects share: one drag and one selection at a time.
struct SceneObjectShared {
    bool dragInProgress = false;
    bool resizeLock = false;  // a resize by handle runs (StartResize); cleared where a resize ends
    bool movedThisFrame = false;
    bool alternatePositions = false;
    int32_t draggedId = -1;
    int32_t selectedId = -1;
};
SceneObjectShared& SceneObjects();

bool IsDragInProgress();
// The selected id into *id; true when it names an object slot. -1 gives false; a value outside the
// slots gives 0 in *id and false.
bool GetSelectedObjectId(int* id);

class CSceneObject {
public:
    explicit CSceneObject(int type);
    virtual ~CSceneObject() = default;
    CSceneObject(const CSceneObject&) = delete;
    CSceneObject& operator=(const CSceneObject&) = delete;

    // --- the operations of every kind ---
    virtual bool Create(int id, const SceneObjectRow& row, const char16_t* name0, const char16_t* name1) = 0;
    virtual bool Release() = 0;
    virtual bool Render() = 0;
    virtual bool Remove() = 0;
    virtual void Update() = 0;
    virtual void SetMaterialSource() = 0;
    virtual void Reset();
    virtual void SetScale(int side, float x, float y, float z, bool clamp) = 0;
    virtual void SetScaleAlways(int side, float x, float y, float z, bool clamp) = 0;
    virtual void ApplyResize() {}
    virtual void Hook10(int) {}
    virtual void Hook11(int) {}
    virtual void GetBounds(int side, gfx::Vec3* min, gfx::Vec3* max) const = 0;
    virtual bool IsShown() const { return m_bTextShown[0] != 0; }
    virtual bool IsPhrase() const { return false; }
    virtual bool PickTest(bool includeHidden);
    virtual const char16_t* GetText(int side) const;
    virtual int GetTextureId() const { return -1; }

    // --- flags and fields ---
    int GetType() const { return m_nType; }
    int GetId() const { return m_nId; }
    const SceneObjectRow& GetRow() const { return m_Row; }
    void SetFaded(bool on) { m_bFaded = on; }
    bool IsFaded() const { return m_bFaded != 0; }
    void SetWrongMark(bool on) { m_bWrongMark = on; }
    bool IsWrongMarked() const { return m_bWrongMark != 0; }
    void SetRightMark(bool on) { m_bRightMark = on; }
    bool IsRightMarked() const { return m_bRightMark != 0; }
    void SetHighlight(bool on) { m_bHighlight = on; }
    bool IsHighlighted() const { return m_bHighlight != 0; }
    void SetBillboard(bool on) { m_bBillboard = on; }
    void SetBlink(bool on);
    bool IsBlinking() const { return m_bBlinking != 0; }
    void SetSpareFlag(bool on) { m_bSpareFlag = on; }
    bool GetSpareFlag() const { return m_bSpareFlag != 0; }
    bool IsOutOfView() const { return m_bInView != 1; }
    bool IsFullyInView() const { return m_bWhollyInView != 0; }
    bool IsUnderMouse() const { return m_bUnderMouse != 0; }
    void SetUnderMouse(bool on) { m_bUnderMouse = on; }
    float GetPickU() const { return m_fPickU; }
    bool IsPickSideHit(int side) const { return m_bPickSideHit[Side(side)] != 0; }
    void ClearPickSides() { m_bPickSideHit[0] = m_bPickSideHit[1] = 0; }
    const char16_t* GetName0() const { return m_szName[0]; }
    const char16_t* GetName1() const { return m_szName[1]; }

    void SetAngles(int side, float x, float y, float z);
    void GetAngles(int side, float* x, float* y, float* z) const;
    void GetPosition(float* x, float* y, float* z) const;
    gfx::Vec3 GetPositionVector() const;
    void SetPosition(float x, float y, float z, bool checkBounds);
    void SetSound(int sound, int voice);
    int GetSound(int voice) const;
    void ShowText(bool show, int side) { m_bTextShown[Side(side)] = show; }
    bool IsTextShown(int side) const { return m_bTextShown[Side(side)] != 0; }
    void EnableSide(bool enable, int side) { m_bEnabled[Side(side)] = enable; }
    bool IsEnabled(int side) const { return m_bEnabled[Side(side)] != 0; }
    bool IsCreated(int side) const { return m_bCreated[Side(side)] != 0; }
    bool IsSelected(int side) const { return m_bSelected[Side(side)] != 0; }
    void SetSpinYaw(bool on, float period) { StartSpin(m_Spin[kYaw], on, period); }
    void SetSpinPitch(bool on, float period) { StartSpin(m_Spin[kPitch], on, period); }
    void SetSpinRoll(bool on, float period) { StartSpin(m_Spin[kRoll], on, period); }
    void GetSpinYaw(bool* on, float* period) const { ReadSpin(m_Spin[kYaw], on, period); }
    void GetSpinPitch(bool* on, float* period) const { ReadSpin(m_Spin[kPitch], on, period); }
    void GetSpinRoll(bool* on, float* period) const { ReadSpin(m_Spin[kRoll], on, period); }
    void UpdateSpin();
    void SetFollowCamera(bool on, float offset);
    bool IsFollowingCamera() const { return m_bFollowCamera != 0; }
    void SetColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int side);
    // The side's material in a packed colour: diffuse and ambient, nothing else.
    void SetMaterialColour(ArgbColour colour, int side);
    void GetColour(uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a, int side) const;
    ArgbColour GetColourValue(int side) const;
    ArgbColour GetMarkColour() const;
    void SetEmissive(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int side);
    void GetScale(float* x, float* y, float* z) const;
    const gfx::Material& GetMaterial(int side) const { return m_Material[Side(side)]; }

    // World transform of a side at the position (or at `at` when given), view test, world box and material;
    // returns the in-view flag.
    bool UpdateWorldBox(int side, const Float3* at = nullptr);
    const gfx::Vec3* GetWorldBox(int side) const { return m_WorldBox[Side(side)]; }
    int GetCornerInView(int side, int corner) const { return m_nCornerInView[Side(side)][corner ? 1 : 0]; }

    void RefreshPick();
    void SetSelected(bool on);
    void UpdateBlink();
    bool IsWithinDragBounds(float x, float y, float z, int side) const;
    bool IsBeingDragged() const;

    // Selecting and dragging with the mouse in edit mode, once a frame for the object that gets the mouse.
    void HandleMouse();
    // The references of a drag: the ray terms at the object's depth and the pick-ray origin.
    void BeginDrag();
    // One drag step without limits or bounds, at the row's own position.
    void DragInViewPlane();

    // Resize by handle. HitResizeHandle tests the pick ray against the front of the box (the face at
    // maximum z) of the side that was hit and, near an edge, chooses a horizontal (mode 1) or vertical
    // (mode 2) resize from that edge (1 top, 2 right, 3 bottom, 4 left); true when it chose one.
    // StartResize does that and, on a hit, takes the references and the resize lock, so that the pass
    // calls ApplyResize while the button is held. Nothing in the program starts a resize.
    bool HitResizeHandle();
    bool StartResize();
    int GetResizeMode() const { return m_nResizeMode; }
    int GetResizeHandle() const { return m_nResizeHandle; }

protected:
    enum SpinAxis { kYaw, kPitch, kRoll };
    struct Spin {
        uint8_t on = 0;
        float time = 0;
        float period = 0;
    };
    static int Side(int side) { return side ? 1 : 0; }
    static void StartSpin(Spin& spin, bool on, float period);
    static void ReadSpin(const Spin& spin, bool* on, float* period);
    bool AnySpinOn() const { return m_Spin[0].on || m_Spin[1].on || m_Spin[2].on; }
    // The row's position, or its alternate position in that mode.
    Float3& Position() const;
    void DragTerms(float z, float* h, float* v) const;
    void StoreRow(const SceneObjectRow& row) { m_Row = row; }
    void ClearNames();
    void SetCentring(int side, float x, float y, float z);
    // The ray terms at the object's depth and their movement since the last applied resize step, added to
    // the resize delta; `current` gets the terms.
    void TakeResizeMovement(float current[2]);
    // After an applied step: the delta cleared, the references at the current terms.
    void ResizeStepApplied(const float current[2]);

    SceneObjectRow m_Row;
    int32_t m_nId = 0;
    int32_t m_nType;
    uint8_t m_bFaded = 0, m_bRightMark = 0, m_bWrongMark = 0, m_bHighlight = 0;
    uint8_t m_bBillboard = 1, m_bFollowCamera = 0, m_bSpareFlag = 0;
    uint8_t m_bInView = 1, m_bWhollyInView = 0, m_bUnderMouse = 0, m_bBlinking = 0;
    float m_fBlinkTime = 0, m_fBlinkPeriod = 0.4f;
    uint8_t m_bClickPending = 0;
    float m_fHoldTime = 0;
    Spin m_Spin[3];
    float m_fPickU = 0, m_fPickV = 0;
    float m_fDragRef[2] = {0, 0};
    int32_t m_nResizeMode = 0;    // 0 none, 1 horizontal, 2 vertical
    int32_t m_nResizeHandle = 0;  // 1 to 4 the front face's edges, 5 to 8 its corners
    float m_fResizeRef[2] = {0, 0};
    float m_fResizeDelta[2] = {0, 0};
    gfx::Vec3 m_vRayOriginRef;
    float m_fFollowOffset = 0;
    gfx::Matrix m_SpinMatrix;
    int32_t m_nSound[2] = {-1, -1};
    char16_t m_szName[2][kSceneObjectNameWidth] = {};
    ArgbColour m_nSingleColour = 0;
    gfx::Matrix m_Rotation[2];
    int32_t m_nCornerInView[2][2] = {};
    uint8_t m_bEnabled[2] = {1, 1};
    uint8_t m_bTextShown[2] = {1, 1};
    uint8_t m_bCreated[2] = {0, 0};
    uint8_t m_bPickSideHit[2] = {0, 0};
    float m_fAngles[2][3] = {};
    gfx::Material m_Material[2];
    gfx::Material m_MarkMaterial;
    gfx::Vec3 m_WorldBox[2][8];
    gfx::Matrix m_Centring[2];
    uint8_t m_bSelected[2] = {0, 0};
};
