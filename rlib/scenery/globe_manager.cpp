/*
 * Keeps one record per globe and turns elapsed seconds into a place and a rotation for it.
 * InitManager registers the device hooks, makes the buffers, takes the shared texture and then
 * works through the set-up table. The flight and spin updates write their results into the record;
 * GlobeWorld joins these into a matrix and DrawGlobe draws with it. Vertices are a separate
 * matter: FillSphere has to write a globe's buffer after it is created and before it is drawn.
 */
#include "rlib/scenery/globe_manager.h"

#include <cmath>
#include <string>

#include "data/globals.h"
#include "rlib/camera_manager.h"
#include "rlib/device_object_hooks.h"
#include "rlib/display_device.h"
#include "rlib/scenery/frame_delta.h"
#include "rlib/texture_manager.h"

CGlobeManager* g_pGlobeManager = nullptr;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kSpinPeriod = 100.0f;

bool ValidGlobe(int globe) { return globe >= 0 && globe < kGlobeCount; }

enum class Spin { Yaw, Pitch, Roll };

// One row of start-up values: the flight period is in seconds, the depth becomes the globe's z,
// and spin names the one axis that is switched on.
struct GlobeSetup {
    int globe;
    float flightPeriod;
    float depth;
    Spin spin;
    uint8_t emissive[4];
};

// In the order the globes are set up.
constexpr GlobeSetup kGlobeSetups[kGlobeCount] = {
    {3, 400, 300, Spin::Yaw, {255, 255, 255, 255}},
    {1, 800, 500, Spin::Pitch, {255, 0, 0, 255}},
    {2, 1800, 700, Spin::Roll, {0, 255, 0, 255}},
    {0, 700, 800, Spin::Yaw, {0, 0, 255, 255}},
};

// CreateVertexBuffers follows this order and stops at the first failure, so if globe 2 fails,
// globes 3 and 1 already have their new buffers.
constexpr int kBufferOrder[kGlobeCount] = {3, 1, 2, 0};

// The colour bytes go into the material as they are, 0..255.
gfx::ColorValue ByteColour(const uint8_t (&c)[4]) {
    return {float(c[0]), float(c[1]), float(c[2]), float(c[3])};
}

}  // namespace

CGlobeManager::CGlobeManager() {
    for (int globe = 0; globe < kGlobeCount; ++globe) ResetGlobe(globe);
}

CGlobeManager::~CGlobeManager() {
    // The callbacks set in InitManager capture this, so empty ones replace them before the object
    // goes.
    if (m_bHooksRegistered) RegisterDeviceObjectHooks(DeviceObjectOwner::Globes, {}, {});
    // Four globes hold the one earth texture's id; it is released once.
    if (m_nTextureId != -1 && g_pTextureManager) g_pTextureManager->ReleaseTexture(m_nTextureId);
    m_nTextureId = -1;
    InvalidateDeviceObjects();
}

// A partial reset: buffers, texture id, flight values, spin timers and translation stay. That lets
// SetupGlobe run after the buffers and texture are in place without losing them.
void CGlobeManager::ResetGlobe(int globe) {
    if (!ValidGlobe(globe)) return;
    GlobeRecord& g = m_Globes[globe];
    g.bVisible = 1;
    g.bFollowCamera = 0;
    g.yaw.bOn = g.pitch.bOn = g.roll.bOn = 0;
    g.fScales[0] = g.fScales[1] = 1;
    g.fRadius = 1;
    g.colour[3] = 255;
    g.rotation = gfx::Identity();
}

// Returns true whatever the buffer and texture steps report; DrawGlobe turns down a globe that has
// no buffer.
bool CGlobeManager::InitManager() {
    RegisterDeviceObjectHooks(
        DeviceObjectOwner::Globes, [this] { InvalidateDeviceObjects(); }, [this] { RestoreDeviceObjects(); });
    m_bHooksRegistered = true;
    CreateVertexBuffers();
    LoadTexture();
    for (const GlobeSetup& setup : kGlobeSetups) {
        // Has to precede the spin settings below, because its reset switches all three axes off.
        SetupGlobe(setup.globe);
        SetFlight(setup.globe, setup.flightPeriod, setup.depth, CCameraManager::PanXFromFraction(0),
                  CCameraManager::PanXFromFraction(1));
        GlobeRecord& g = m_Globes[setup.globe];
        GlobeSpin& spin = setup.spin == Spin::Yaw ? g.yaw : setup.spin == Spin::Pitch ? g.pitch : g.roll;
        spin.bOn = 1;
        spin.fTimer = 0;
        spin.fPeriod = kSpinPeriod;
        SetEmissive(setup.globe, setup.emissive[0], setup.emissive[1], setup.emissive[2], setup.emissive[3]);
    }
    return true;
}

bool CGlobeManager::CreateVertexBuffers() {
    for (int globe : kBufferOrder) {
        GlobeRecord& g = m_Globes[globe];
        g.nStacks = kGlobeStacks;
        g.nSlices = kGlobeSlices;
        g.nVertexCount = kGlobeVertices;
        // Dropping the old buffer first means a failed creation leaves null here, which is what
        // the drawing and filling code tests for.
        g.pVertexBuffer.reset();
        if (g_pDevice) {
            g.pVertexBuffer = g_pDevice->CreateVertexBuffer(kGlobeVertices * sizeof(SkyVertex), gfx::usage::WriteOnly,
                                                            kSkyVertexFormat, gfx::Pool::Managed);
        }
        if (!g.pVertexBuffer) return false;
    }
    return true;
}

bool CGlobeManager::LoadTexture() {
    // Gives back the id of an earlier load, so repeated calls do not pile up references.
    if (m_nTextureId != -1 && g_pTextureManager) g_pTextureManager->ReleaseTexture(m_nTextureId);
    m_nTextureId = -1;
    if (g_pTextureManager) {
        const std::string path = std::string(g_Globals.GetCommonFolder()) + "earth.jpg";
        // A missing or damaged picture leaves every globe untextured. Nothing draws the globes, so their
        // picture is given to the device only if one is ever drawn.
        m_nTextureId = g_pTextureManager->AddTextureOnFirstUse(path.c_str(), "__FILE__", 338, -1, -1);
    }
    // Copied even when it is -1, so no record keeps an id that was released above.
    for (GlobeRecord& g : m_Globes) g.nTextureId = m_nTextureId;
    return m_nTextureId != -1;
}

void CGlobeManager::SetVisible(int globe, bool visible) {
    if (ValidGlobe(globe)) m_Globes[globe].bVisible = visible ? 1 : 0;
}

bool CGlobeManager::InvalidateDeviceObjects() {
    for (GlobeRecord& g : m_Globes) {
        g.pVertexBuffer.reset();
        g.pSecondBuffer.reset();
    }
    return true;
}

// Brings back the buffers but not their vertices; those come from FillSphere(globe), which can
// rebuild them from the radius and colour still in the record.
bool CGlobeManager::RestoreDeviceObjects() { return CreateVertexBuffers(); }

void CGlobeManager::SetupGlobe(int globe) {
    if (!ValidGlobe(globe)) return;
    ResetGlobe(globe);
    GlobeRecord& g = m_Globes[globe];
    g.fRadius = 20;
    for (float& size : g.fSizes) size = 20;
    SetColour(globe, 255, 255, 255, 255);
    g.translation = gfx::Translation(-10, -10, 10);
}

// The bytes feed the vertex colour in FillSphere(globe) and the diffuse copy feeds the material.
// Vertices already written keep the old colour until the buffer is filled again.
void CGlobeManager::SetColour(int globe, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!ValidGlobe(globe)) return;
    GlobeRecord& record = m_Globes[globe];
    record.colour[0] = r, record.colour[1] = g, record.colour[2] = b, record.colour[3] = a;
    record.material.diffuse = ByteColour(record.colour);
}

void CGlobeManager::SetEmissive(int globe, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!ValidGlobe(globe)) return;
    const uint8_t c[4] = {r, g, b, a};
    m_Globes[globe].material.emissive = ByteColour(c);
}

void CGlobeManager::SetFlight(int globe, float period, float depth, float startX, float endX) {
    if (!ValidGlobe(globe)) return;
    GlobeRecord& g = m_Globes[globe];
    g.fFlightPeriod = period;
    g.fFlightTimer = 0;
    g.fStartX = startX;
    g.fEndX = endX;
    g.fDepth = depth;
    g.fSpare[0] = 0;
    g.fSpare[1] = 150;
    // A step of zero seconds puts the globe at startX, height 0 and the given depth at once,
    // rather than at the next update.
    UpdateFlight(globe, 0);
}

// Needs room for 930 vertices: 15 stacks of 31 upper and lower pairs, 12 degrees apart both ways.
// The column at j = 30 repeats the place of j = 0 so that u can run on to -1 instead of jumping
// back. Moving to the next stack yields just triangles without area, and the even 62 vertices per
// stack keep the winding the same throughout.
void CGlobeManager::FillSphere(SkyVertex* out, float radius, uint32_t colour) {
    int n = 0;
    for (int i = 0; i < kGlobeStacks; ++i)
        for (int j = 0; j <= kGlobeSlices; ++j)
            for (int stack = i; stack <= i + 1; ++stack) {
                const float polar = static_cast<float>(stack) * kPi / kGlobeStacks;
                const float azimuth = static_cast<float>(j) * 2 * kPi / kGlobeSlices;
                // Azimuth 0 faces away from the camera (+z) and runs through +x, so the strip winds clockwise
                // seen from outside and the texture reads left to right with u = -j / slices.
                out[n++] = {radius * std::sin(polar) * std::sin(azimuth), radius * std::cos(polar),
                            radius * std::sin(polar) * std::cos(azimuth), colour,
                            -static_cast<float>(j) / kGlobeSlices, static_cast<float>(stack) / kGlobeStacks};
            }
}

bool CGlobeManager::FillSphere(int globe) {
    if (!ValidGlobe(globe)) return false;
    GlobeRecord& g = m_Globes[globe];
    void* target = nullptr;
    if (!g.pVertexBuffer || !g.pVertexBuffer->Lock(0, 0, &target, 0)) return false;
    // The record stores alpha last, while the packing call takes it first.
    const uint32_t colour = gfx::MakeArgb(g.colour[3], g.colour[0], g.colour[1], g.colour[2]);
    FillSphere(static_cast<SkyVertex*>(target), g.fRadius, colour);
    g.pVertexBuffer->Unlock();
    return true;
}

// Belongs before DrawGlobe, which sets the texture that is cleared here.
void CGlobeManager::SetRenderStates() {
    if (!g_pDevice) return;
    SetDefaultRenderStates();
    gfx::Device& d = *g_pDevice;
    d.SetTexture(0, nullptr);
    for (gfx::RenderState source : {gfx::RenderState::DiffuseMaterialSource, gfx::RenderState::AmbientMaterialSource,
                                    gfx::RenderState::SpecularMaterialSource, gfx::RenderState::EmissiveMaterialSource})
        d.SetRenderState(source, gfx::MaterialSource::Material);
}

gfx::Matrix CGlobeManager::GlobeWorld(int globe) const {
    if (!ValidGlobe(globe)) return gfx::Identity();
    const GlobeRecord& g = m_Globes[globe];
    const float x = g.bFollowCamera && g_pCameraManager ? g_pCameraManager->GetLookAt()->x : g.fX;
    // Read left to right in row-vector order: the globe turns about its own centre, then takes its
    // fixed offset, then moves to its flight position. Following the camera replaces x alone; y
    // and z still come from the flight.
    return g.rotation * g.translation * gfx::Translation(x, g.fY, g.fZ);
}

bool CGlobeManager::DrawGlobe(int globe) {
    if (!ValidGlobe(globe) || !g_pDevice) return false;
    const GlobeRecord& g = m_Globes[globe];
    // The minimum of three also keeps the unsigned triangle count below from wrapping; a full
    // strip of 930 vertices gives 928 triangles.
    if (!g.pVertexBuffer || g.nVertexCount < 3) return false;
    gfx::Device& d = *g_pDevice;
    d.SetTransform(gfx::TransformKind::World, GlobeWorld(globe));
    d.SetMaterial(g.material);
    if (g_pTextureManager) g_pTextureManager->SetTexture(g.nTextureId, 0);
    d.SetVertexFormat(kSkyVertexFormat);
    d.SetStreamSource(g.pVertexBuffer.get(), sizeof(SkyVertex));
    return d.DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, static_cast<uint32_t>(g.nVertexCount - 2));
}

void CGlobeManager::SetFollowCamera(int globe, bool follow) {
    if (ValidGlobe(globe)) m_Globes[globe].bFollowCamera = follow ? 1 : 0;
}

void CGlobeManager::SetFurther(int globe, bool further) {
    if (ValidGlobe(globe)) m_Globes[globe].bFurther = further ? 1 : 0;
}

// The timers are kept, so an axis switched on again resumes from its old angle. The stored
// rotation changes at the next UpdateSpin, which counts a stopped axis as angle 0.
void CGlobeManager::StopSpins(int globe) {
    if (!ValidGlobe(globe)) return;
    GlobeRecord& g = m_Globes[globe];
    g.yaw.bOn = g.pitch.bOn = g.roll.bOn = 0;
}

void CGlobeManager::UpdateFlight(int globe) { UpdateFlight(globe, SceneryFrameDelta()); }
void CGlobeManager::UpdateSpin(int globe) { UpdateSpin(globe, SceneryFrameDelta()); }

// Moves x evenly from start to end while y follows half a sine wave, 150 high at mid-flight. With
// a period of 400 and the timer at 100, t is 0.25: x is a quarter of the way and y is about 106.
void CGlobeManager::UpdateFlight(int globe, float seconds) {
    if (!ValidGlobe(globe)) return;
    GlobeRecord& g = m_Globes[globe];
    if (std::isfinite(seconds) && seconds > 0) g.fFlightTimer += seconds;
    // Passing the end restarts the flight at 0 and drops the excess: 399 + 5 with a period of 400
    // gives 0, not 4.
    if (g.fFlightTimer > g.fFlightPeriod) g.fFlightTimer = 0;
    // A period of zero holds the globe at its start instead of dividing by zero.
    const float t = g.fFlightPeriod > 0 ? g.fFlightTimer / g.fFlightPeriod : 0.0f;
    g.fX = g.fStartX + (g.fEndX - g.fStartX) * t;
    g.fY = 150 * std::sin(kPi * t);
    g.fZ = g.fDepth;
}

void CGlobeManager::UpdateSpin(int globe, float seconds) {
    if (!ValidGlobe(globe)) return;
    GlobeRecord& g = m_Globes[globe];
    const float dt = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    float angles[3] = {};
    // This order matches the yaw, pitch and roll arguments below.
    GlobeSpin* spins[3] = {&g.yaw, &g.pitch, &g.roll};
    for (int k = 0; k < 3; ++k) {
        GlobeSpin& spin = *spins[k];
        if (!spin.bOn || spin.fPeriod <= 0) continue;
        spin.fTimer += dt;
        if (spin.fTimer > spin.fPeriod) spin.fTimer = 0;
        angles[k] = 2 * kPi * spin.fTimer / spin.fPeriod;
    }
    // Built afresh from the timers, so rounding errors do not build up over many frames. A timer
    // of 25 in a period of 100 gives a quarter turn.
    g.rotation = gfx::RotationYawPitchRoll(angles[0], angles[1], angles[2]);
}
