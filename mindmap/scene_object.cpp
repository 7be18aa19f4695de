/*
 * Turns a scene object's position, angles, spins and marks into what the device draws and what the
 * mouse ray can hit. UpdateSpin prepares the spin matrix, and UpdateWorldBox then builds a side's
 * world transform, sets the view flags, stores the eight box corners in world space and gives the
 * transform and material to the device. PickTest reads those stored corners, so a pick answers for
 * the box as the last UpdateWorldBox call left it. Drag, resize and selection state sits in one
 * g_Shared, so a change made through one object holds for all of them.
 */
#include "mindmap/scene_object.h"

#include <algorithm>
#include <cmath>

#include "rlib/camera_manager.h"
#include "rlib/display_device.h"
#include "rlib/timer.h"

namespace {

constexpr float kTurn = 6.283184f;  // radians of one turn
constexpr float kFadedAlpha = 0.3f;

SceneObjectShared g_Shared;

// The box corner of each number: which of min (0) and max (1) gives x, y and z.
constexpr int kCorner[8][3] = {{0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, 1},
                               {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};

// The triangles of the pick test in their order; the first two make the face at maximum z.
constexpr int kPickTriangles[10][3] = {{0, 1, 2}, {0, 2, 3}, {4, 5, 7}, {5, 6, 7}, {7, 6, 2},
                                       {7, 2, 3}, {4, 5, 1}, {4, 1, 0}, {1, 5, 6}, {1, 6, 2}};

gfx::ColorValue Colour(float r, float g, float b, float a) { return {r, g, b, a}; }

}  // namespace

SceneObjectShared& SceneObjects() { return g_Shared; }

bool IsDragInProgress() { return g_Shared.dragInProgress; }

bool GetSelectedObjectId(int* id) {
    *id = g_Shared.selectedId;
    if (*id == -1) return false;
    if (*id < 0 || *id >= kMaxSceneObjects) {
        *id = 0;
        return false;
    }
    return true;
}

CSceneObject::CSceneObject(int type) : m_nType(type) {
    m_SpinMatrix = gfx::Identity();
    for (int side = 0; side < 2; ++side) {
        m_Rotation[side] = gfx::Identity();
        m_Centring[side] = gfx::Identity();
    }
}

// Row, sounds, materials, centring and the created flags stay as they are. The two shared flags at
// the end belong to all objects, so resetting one object also ends a drag or resize running on
// another.
void CSceneObject::Reset() {
    m_bSelected[0] = m_bSelected[1] = 0;
    for (auto& angles : m_fAngles) std::fill(std::begin(angles), std::end(angles), 0.0f);
    m_Rotation[0] = m_Rotation[1] = m_SpinMatrix = gfx::Identity();
    m_bEnabled[0] = m_bEnabled[1] = 1;
    m_bTextShown[0] = m_bTextShown[1] = 1;
    m_bHighlight = m_bFollowCamera = m_bSpareFlag = 0;
    for (Spin& spin : m_Spin) spin = Spin{};
    m_bFaded = m_bRightMark = m_bWrongMark = m_bUnderMouse = m_bBlinking = m_bClickPending = 0;
    m_bInView = 1;
    m_bWhollyInView = 0;
    m_bBillboard = 1;
    m_fBlinkTime = 0;
    m_fBlinkPeriod = 0.4f;
    m_fHoldTime = 0;
    ClearNames();
    g_Shared.dragInProgress = false;
    g_Shared.resizeLock = false;
}

void CSceneObject::ClearNames() {
    m_szName[0][0] = 0;
    m_szName[1][0] = 0;
}

void CSceneObject::SetCentring(int side, float x, float y, float z) { m_Centring[Side(side)] = gfx::Translation(x, y, z); }

const char16_t* CSceneObject::GetText(int) const { return u"No mesh text"; }

// Both sides are enabled whichever way the switch goes, because blinking may be stopped in its
// dark phase and would otherwise leave the object disabled.
void CSceneObject::SetBlink(bool on) {
    m_bBlinking = on;
    m_bEnabled[0] = m_bEnabled[1] = 1;
}

// Angles are given in turns, not radians: y 0.25 is a quarter turn of yaw, about 1.5708. The
// stored values stay in turns, so GetAngles returns what was passed in.
void CSceneObject::SetAngles(int side, float x, float y, float z) {
    const int s = Side(side);
    m_fAngles[s][0] = x;
    m_fAngles[s][1] = y;
    m_fAngles[s][2] = z;
    m_Rotation[s] = gfx::RotationYawPitchRoll(y * kTurn, x * kTurn, z * kTurn);
}

void CSceneObject::GetAngles(int side, float* x, float* y, float* z) const {
    const int s = Side(side);
    *x = m_fAngles[s][0];
    *y = m_fAngles[s][1];
    *z = m_fAngles[s][2];
}

// Dereferences a pointer of the row, so a caller must have seen m_Row.IsSet() first. The reference
// is writable although the method is const, as the position lives outside the object.
Float3& CSceneObject::Position() const {
    return g_Shared.alternatePositions ? *m_Row.alternatePosition : *m_Row.position;
}

void CSceneObject::GetPosition(float* x, float* y, float* z) const {
    if (!m_Row.IsSet()) {
        *x = *y = *z = 0;
        return;
    }
    const Float3& p = Position();
    *x = p.x;
    *y = p.y;
    *z = p.z;
}

gfx::Vec3 CSceneObject::GetPositionVector() const {
    gfx::Vec3 v;
    GetPosition(&v.x, &v.y, &v.z);
    return v;
}

// A refused position is dropped without a sign to the caller; read the position back to learn
// whether it was taken. In the alternate mode the write goes to the alternate position and leaves
// the normal one alone.
void CSceneObject::SetPosition(float x, float y, float z, bool checkBounds) {
    if (!m_Row.IsSet()) return;
    if (checkBounds && !IsWithinDragBounds(x, y, z, 0)) return;
    Position() = {x, y, z};
}

void CSceneObject::SetSound(int sound, int voice) { m_nSound[Side(voice)] = sound; }

int CSceneObject::GetSound(int voice) const { return m_nSound[Side(voice)]; }

// Switching on a spin that already runs starts its turn again from angle 0.
void CSceneObject::StartSpin(Spin& spin, bool on, float period) {
    spin.on = on;
    spin.time = 0;
    spin.period = period;
}

void CSceneObject::ReadSpin(const Spin& spin, bool* on, float* period) {
    *on = spin.on != 0;
    *period = spin.period;
}

void CSceneObject::UpdateSpin() {
    float angle[3] = {0, 0, 0};
    const float delta = FrameDeltaSeconds();
    for (int axis = 0; axis < 3; ++axis) {
        Spin& spin = m_Spin[axis];
        // A spin without a period would turn by a division by zero; it stands still.
        if (!spin.on || !(spin.period > 0)) continue;
        spin.time += delta;
        // With a period of 4 seconds, a time of 1 gives 0.25 of a turn. The angle is taken before
        // the time wraps, so the frame that passes the period still shows its overshoot, and the
        // next one starts from 0.
        angle[axis] = spin.time / spin.period * kTurn;
        if (spin.time > spin.period) spin.time = 0;
    }
    m_SpinMatrix = gfx::RotationYawPitchRoll(angle[kYaw], angle[kPitch], angle[kRoll]);
}

// Only x follows: a look-at x of 20 with offset 5 puts the object at 15. The row is not written,
// so GetPosition goes on giving the stored x.
void CSceneObject::SetFollowCamera(bool on, float offset) {
    m_bFollowCamera = on;
    m_fFollowOffset = offset;
}

void CSceneObject::SetColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int side) {
    const int s = Side(side);
    const ArgbColour packed = MakeArgb(a, r, g, b);
    // In the alternate mode both sides share one stored colour and the row keeps its own, which
    // GetColourValue returns again once the mode ends. The material changes in either mode, and
    // for the given side only.
    if (g_Shared.alternatePositions) {
        m_nSingleColour = packed;
    } else if (m_Row.IsSet()) {
        m_Row.colour[s] = packed;
    }
    SetMaterialColour(packed, s);
}

void CSceneObject::SetMaterialColour(ArgbColour colour, int side) {
    gfx::Material& m = m_Material[Side(side)];
    // Starting from an empty material also drops the emissive colour, so SetEmissive has to come
    // after this call to have an effect. For example 0x80FF0000 gives red 1, green and blue 0 and
    // alpha 128/255, about 0.5.
    m = gfx::Material{};
    m.diffuse = m.ambient = Colour(static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
                                   static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                                   static_cast<float>(colour & 0xFF) / 255.0f,
                                   static_cast<float>(colour >> 24) / 255.0f);
}

ArgbColour CSceneObject::GetColourValue(int side) const {
    if (g_Shared.alternatePositions) return m_nSingleColour;
    return m_Row.IsSet() ? m_Row.colour[Side(side)] : 0;
}

void CSceneObject::GetColour(uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a, int side) const {
    const ArgbColour c = GetColourValue(side);
    *a = static_cast<uint8_t>(c >> 24);
    *r = static_cast<uint8_t>(c >> 16);
    *g = static_cast<uint8_t>(c >> 8);
    *b = static_cast<uint8_t>(c);
}

ArgbColour CSceneObject::GetMarkColour() const {
    // A wrong mark wins when both marks are set, as it does for the material in UpdateWorldBox.
    if (m_bWrongMark) return MakeArgb(112, 255, 0, 0);
    if (m_bRightMark) return MakeArgb(112, 0, 255, 0);
    return MakeArgb(112, 255, 255, 255);
}

void CSceneObject::SetEmissive(uint8_t r, uint8_t g, uint8_t b, uint8_t a, int side) {
    m_Material[Side(side)].emissive = Colour(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void CSceneObject::GetScale(float* x, float* y, float* z) const {
    if (!m_Row.IsSet()) {
        *x = *y = *z = 0;
        return;
    }
    *x = m_Row.scale->x;
    *y = m_Row.scale->y;
    *z = m_Row.scale->z;
}

// The view flags are single values for the whole object, so a call for one side overwrites what
// the other side's call found. The device also keeps this side's transform and material, so the
// side has to be drawn before the next call. Without a camera manager the object counts as in
// view, but not wholly.
bool CSceneObject::UpdateWorldBox(int side, const Float3* at) {
    const int s = Side(side);
    m_bInView = 1;
    m_bWhollyInView = 0;
    gfx::Vec3 min, max;
    GetBounds(s, &min, &max);

    Float3 p{0, 0, 0};
    if (at) {
        p = *at;
    } else if (m_Row.IsSet()) {
        p = Position();
    }
    // Following the camera overrides x even when the caller passes its own position in `at`.
    if (m_bFollowCamera && g_pCameraManager) p.x = g_pCameraManager->GetLookAt()->x - m_fFollowOffset;
    const gfx::Matrix translation = gfx::Translation(p.x, p.y, p.z);

    // Factors apply from left to right: centring comes first so that the spin and rotation turn
    // the object about its centred origin, the billboard turn follows, and the translation comes
    // last so that none of the turns swings the object away from its position.
    gfx::Matrix world = AnySpinOn() ? m_Centring[s] * m_SpinMatrix * m_Rotation[s] : m_Centring[s] * m_Rotation[s];
    if (m_bBillboard && g_pCameraManager) world = world * *g_pCameraManager->GetBillboardMatrix();
    world = world * translation;

    const float bounds[2][3] = {{min.x, min.y, min.z}, {max.x, max.y, max.z}};
    for (int c = 0; c < 8; ++c) {
        m_WorldBox[s][c] = {bounds[kCorner[c][0]][0], bounds[kCorner[c][1]][1], bounds[kCorner[c][2]][2]};
    }
    if (g_pDevice) g_pDevice->SetTransform(gfx::TransformKind::World, world);

    if (g_pCameraManager) {
        const ViewFrustum* frustum = g_pCameraManager->GetFrustum();
        // The radius is the largest full extent, not half of it. A box of 4 x 2 x 1 around the
        // origin gets radius 4 where about 2.3 would enclose it, so an object slightly outside the
        // view still counts as in view.
        const float radius = std::max({max.x - min.x, max.y - min.y, max.z - min.z});
        if (g_pCameraManager->CullTestTransformed(frustum, radius, gfx::Vec3{}, nullptr, nullptr, &world) == 0) {
            m_bInView = 0;
        }
        // Wholly in view is decided by two opposite corners, tested as points with radius 0.
        m_nCornerInView[s][0] = g_pCameraManager->CullTestTransformed(frustum, 0, min, nullptr, nullptr, &world);
        m_nCornerInView[s][1] = g_pCameraManager->CullTestTransformed(frustum, 0, max, nullptr, nullptr, &world);
        if (m_nCornerInView[s][0] != 0 && m_nCornerInView[s][1] != 0) m_bWhollyInView = 1;
    }
    // Until this step m_WorldBox holds untransformed corners; PickTest needs them in world space.
    for (gfx::Vec3& corner : m_WorldBox[s]) corner = gfx::TransformCoord(corner, world);

    const float alpha = m_bFaded ? kFadedAlpha : 1.0f;
    const gfx::Material* applied = &m_Material[s];
    // Marks use a material of their own, so the side's colour is still there when the mark is
    // taken off.
    if (m_bWrongMark || m_bRightMark) {
        m_MarkMaterial = gfx::Material{};
        m_MarkMaterial.diffuse = m_MarkMaterial.ambient =
            m_bWrongMark ? Colour(1, 0, 0, alpha) : Colour(0, 1, 0, alpha);
        applied = &m_MarkMaterial;
    } else {
        // Replaces the alpha that SetColour put into the material, so an unmarked side has alpha 1
        // or, when faded, 0.3; the row's colour keeps the original value.
        m_Material[s].diffuse.a = alpha;
        m_Material[s].ambient.a = alpha;
    }
    if (g_pDevice) g_pDevice->SetMaterial(*applied);
    return m_bInView != 0;
}

// Side 0 is tried first and the first triangle met ends the test, so at most one side is marked as
// hit. An object out of view returns before the clearing and keeps the results of its previous
// test.
bool CSceneObject::PickTest(bool includeHidden) {
    if (!m_bInView || !g_pCameraManager) return false;
    m_fPickU = m_fPickV = 0;
    m_bPickSideHit[0] = m_bPickSideHit[1] = 0;
    for (int s = 0; s < 2; ++s) {
        // The enabled flags are not asked, so a blinking object can be picked in its dark phase
        // too.
        if (!m_bCreated[s] || !(m_bTextShown[s] || includeHidden)) continue;
        const gfx::Vec3* box = m_WorldBox[s];
        // A waveform is picked by its front face alone, the first two triangles.
        const int triangles = m_nType == kSceneObjectWaveform ? 2 : 10;
        for (int t = 0; t < triangles; ++t) {
            float distance = 0, u = 0, v = 0;
            const int* c = kPickTriangles[t];
            if (!g_pCameraManager->IntersectTriangle(box[c[0]], box[c[1]], box[c[2]], &distance, &u, &v)) continue;
            // Both front triangles end with u as the fraction across from the minimum x edge: u
            // 0.25 and v 0.5 in the first give 0.75, while the second's u is that fraction
            // already.
            if (t == 0) {
                // On the face's upper-right triangle the fraction across is u + v (u + 0.5 holds only on
                // the centre line).
                u += v;
            } else if (t == 1) {
                v = 1 - v;
            }
            m_fPickU = u;
            m_fPickV = v;
            m_bPickSideHit[s] = 1;
            return true;
        }
    }
    return false;
}

// Clears the shared drag and resize flags before picking, so a call on any object ends a drag or
// resize of every object.
void CSceneObject::RefreshPick() {
    g_Shared.dragInProgress = false;
    g_Shared.resizeLock = false;
    m_bUnderMouse = 0;
    m_bUnderMouse = PickTest(false);
}

// Side 0 carries the selection and side 1 is cleared either way. The shared selectedId is not
// touched here.
void CSceneObject::SetSelected(bool on) {
    m_bSelected[0] = on;
    m_bSelected[1] = 0;
    m_bPickSideHit[0] = m_bPickSideHit[1] = 0;
}

void CSceneObject::UpdateBlink() {
    if (!m_bBlinking) return;
    m_fBlinkTime += FrameDeltaSeconds();
    // At the default period of 0.4 a full on and off cycle takes a little over 0.8 seconds, as the
    // time past the period is dropped. A long frame still toggles just once.
    if (m_fBlinkTime > m_fBlinkPeriod) {
        m_fBlinkTime = 0;
        // Side 0 decides for both, which brings the sides back into step if EnableSide set them
        // apart.
        const uint8_t enabled = m_bEnabled[0] ? 0 : 1;
        m_bEnabled[0] = m_bEnabled[1] = enabled;
    }
}

bool CSceneObject::IsWithinDragBounds(float x, float y, float z, int side) const {
    if (m_bFollowCamera && g_pCameraManager) x = g_pCameraManager->GetLookAt()->x - m_fFollowOffset;
    gfx::Vec3 min, max;
    GetBounds(Side(side), &min, &max);
    // Half the box height is kept free on both sides of y. At depth 55 the floor is at -21 and the
    // ceiling at 21.5, so a box of height 4 without depth may have y from -19 to 19.5.
    const float h = std::fabs(max.y - min.y) / 2;
    // A floor and a ceiling: at depth 100 an object stays between y -42 and 34, at depth 10 between 0 and 9.
    static const gfx::Plane lower = gfx::PlaneFromPoints({-200, -42, 100}, {200, -42, 100}, {0, 0, 10});
    static const gfx::Plane upper = gfx::PlaneFromPoints({-200, 34, 100}, {200, 34, 100}, {0, 9, 10});
    if (gfx::PlaneDotCoord(lower, {x + min.x, y - h, z + min.z}) < 0) return false;
    if (gfx::PlaneDotCoord(lower, {x + max.x, y - h, z + max.z}) < 0) return false;
    // One corner is enough here: the ceiling does not vary with x and rises with depth, so the
    // face at minimum z meets it first.
    if (gfx::PlaneDotCoord(upper, {x + min.x, y + h, z + min.z}) > 0) return false;
    // A position that is not a number lies on no side of either plane.
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// Answers from the resize lock and not from dragInProgress, so an object that is moved without a
// resize gives false.
bool CSceneObject::IsBeingDragged() const { return g_Shared.resizeLock && g_Shared.selectedId == m_nId; }
