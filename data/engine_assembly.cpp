/*
 * Runs the create, start and delete steps registered for each manager, every pass walking its own
 * fixed order. Create and Init record their work in two bit sets, m_made and m_started; Destroy
 * goes by the first and FirstNotStarted by both. Steps must be set before Create, and Create must
 * come before Init, which passes over a manager that does not exist.
 */
#include "data/engine_assembly.h"

#include <algorithm>
#include <utility>

using M = EngineManager;

// InterfaceText is left out, hence one entry fewer: Init never runs a start step for it, and
// FirstNotStarted would keep naming it if it were given one. An entry dropped by mistake still
// compiles, and the last place then holds Texture, the zero value.
const std::array<EngineManager, kEngineManagerCount - 1> kEngineInitOrder = {
    M::Texture, M::Draw,       M::Font,    M::MeshFont, M::Text3D,  M::Camera, M::Objects, M::Lights,
    M::SkyDome, M::MindMap,    M::Picture, M::Background, M::Clouds, M::Horizon, M::Terrain, M::Globes,
    M::Lake,    M::Timer,      M::Input,   M::Hints,    M::Speech,  M::Audio,
};

const std::array<EngineManager, kEngineManagerCount> kEngineDeletionOrder = {
    M::Lake,    M::MeshFont, M::Text3D,  M::Camera, M::Objects, M::Clouds, M::Horizon,       M::Terrain,
    M::Globes,  M::SkyDome,  M::Lights,  M::MindMap, M::Background, M::Picture, M::Draw,     M::Font,
    M::Texture, M::Timer,    M::Input,   M::Speech, M::Audio,   M::Hints,  M::InterfaceText,
};

// Indexed by the enum's value, so a change in EngineManager needs the same change at the same
// place here.
const std::array<const char*, kEngineManagerCount> kEngineManagerNames = {
    "textures", "draw",    "pictures",        "background", "timer",     "input",   "font",  "sound device",
    "letter meshes", "3D text", "camera", "objects", "lights", "interface texts", "mind map", "sky dome",
    "clouds",   "horizon", "terrain",         "globes",     "lake",      "speech",  "hints",
};

EngineSelection EngineSelection::Only(std::initializer_list<EngineManager> managers) {
    EngineSelection selection;
    for (EngineManager manager : managers) selection.m_bits.set(static_cast<size_t>(manager));
    return selection;
}

EngineSelection EngineSelection::AllBut(std::initializer_list<EngineManager> managers) {
    return Only(managers).Flip();
}

void CEngineAssembly::SetSteps(EngineManager manager, EngineManagerSteps steps) {
    m_steps[static_cast<size_t>(manager)] = std::move(steps);
}

bool CEngineAssembly::HasSteps(EngineManager manager) const { return static_cast<bool>(Steps(manager).create); }

// Plain function pointers can be compared, which is how a step added twice is found; null is
// ignored.
void CEngineAssembly::AddFinalStep(void (*step)()) {
    if (step && std::find(m_finalSteps.begin(), m_finalSteps.end(), step) == m_finalSteps.end())
        m_finalSteps.push_back(step);
}

void CEngineAssembly::Create(EngineSelection which) {
    for (int i = 0; i < kEngineManagerCount; ++i) {
        const auto manager = static_cast<EngineManager>(i);
        const EngineManagerSteps& steps = Steps(manager);
        // A manager that already exists is not marked as made, so Destroy leaves it to its maker.
        // Steps with a create also need an exists, which is called unchecked.
        if (!which.Has(manager) || !steps.create || steps.exists()) continue;
        Tell(EngineStage::Create, manager);
        steps.create();
        m_made.set(static_cast<size_t>(manager));
    }
}

bool CEngineAssembly::Init(EngineSelection which, EngineManager* failed) {
    bool all = true;
    for (EngineManager manager : kEngineInitOrder) {
        const EngineManagerSteps& steps = Steps(manager);
        if (!which.Has(manager) || !steps.init || !steps.exists()) continue;
        Tell(EngineStage::Init, manager);
        m_started.set(static_cast<size_t>(manager));
        // The start step runs before the flag is looked at, so managers after a failed one still
        // start, and *failed keeps the first: if Font and Lake both fail, it holds Font.
        if (steps.init() || !all) continue;
        all = false;
        if (failed) *failed = manager;
    }
    return all;
}

const char* CEngineAssembly::FirstNotStarted() const {
    for (int i = 0; i < kEngineManagerCount; ++i) {
        const EngineManagerSteps& steps = m_steps[static_cast<size_t>(i)];
        if (!steps.create) continue;
        const bool made = m_made.test(static_cast<size_t>(i)) && steps.exists();
        if (!made || (steps.init && !m_started.test(static_cast<size_t>(i)))) return kEngineManagerNames[static_cast<size_t>(i)];
    }
    return nullptr;
}

void CEngineAssembly::Destroy(EngineSelection which) {
    // An assembly with nothing of its own left has nothing to tidy after: its final steps would only reach
    // what other assemblies' managers keep in the same tables.
    const bool hadAny = m_made.any();
    bool anyLeft = false;
    for (EngineManager manager : kEngineDeletionOrder) {
        const EngineManagerSteps& steps = Steps(manager);
        if (!m_made.test(static_cast<size_t>(manager))) continue;
        // Already deleted elsewhere: only the mark is dropped, and destroy is not called.
        if (!steps.exists()) {
            m_made.reset(static_cast<size_t>(manager));
            continue;
        }
        if (!which.Has(manager)) {
            // With Lake and Draw made, destroying only Lake ends here for Draw, so the final steps
            // wait for the call that removes Draw.
            anyLeft = true;
            continue;
        }
        Tell(EngineStage::Destroy, manager);
        steps.destroy();
        m_made.reset(static_cast<size_t>(manager));
        m_started.reset(static_cast<size_t>(manager));
    }
    if (!hadAny || anyLeft) return;
    for (void (*step)() : m_finalSteps) step();
}
