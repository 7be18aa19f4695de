#pragma once
// The engine's managers made, started and deleted in the program's fixed orders, in one place for the
// program, the tests and the benchmarks. It knows the orders and nothing of the managers: each folder adds
// the steps of its own (AddRlibManagers, AddSceneryManagers, AddSoundManagers, AddMindMapManagers with
// the interface texts, AddScreenManagers), so a test adds only the folders it links. It sits below the
// engine and the sound folder so that both may use it. The device is not the assembly's: the program
// starts the real one, tests the headless one.
#include <array>
#include <bitset>
#include <functional>
#include <initializer_list>
#include <vector>

// In the order the managers are created.
enum class EngineManager {
    Texture,
    Draw,
    Picture,
    Background,
    Timer,
    Input,
    Font,
    Audio,
    MeshFont,
    Text3D,
    Camera,
    Objects,
    Lights,
    InterfaceText,
    MindMap,
    SkyDome,
    Clouds,
    Horizon,
    Terrain,
    Globes,
    Lake,
    Speech,
    Hints,
    Count
};

constexpr int kEngineManagerCount = static_cast<int>(EngineManager::Count);

// Which managers a step of the assembly reaches.
class EngineSelection {
public:
    static EngineSelection All() { return EngineSelection().Flip(); }
    static EngineSelection Only(std::initializer_list<EngineManager> managers);
    static EngineSelection AllBut(std::initializer_list<EngineManager> managers);
    bool Has(EngineManager manager) const { return m_bits.test(static_cast<size_t>(manager)); }

private:
    EngineSelection& Flip() {
        m_bits.flip();
        return *this;
    }
    std::bitset<kEngineManagerCount> m_bits;
};

// What one manager needs: made with its global pointer set, started, deleted with the pointer cleared.
struct EngineManagerSteps {
    std::function<void()> create;
    std::function<bool()> init;  // none: nothing to start
    std::function<void()> destroy;
    std::function<bool()> exists;
};

enum class EngineStage { Create, Init, Destroy };

class CEngineAssembly {
public:
    using Observer = std::function<void(EngineStage, EngineManager)>;

    CEngineAssembly() = default;
    CEngineAssembly(const CEngineAssembly&) = delete;
    CEngineAssembly& operator=(const CEngineAssembly&) = delete;
    ~CEngineAssembly() { Destroy(); }

    void SetSteps(EngineManager manager, EngineManagerSteps steps);
    bool HasSteps(EngineManager manager) const;
    // Run by the Destroy that leaves none of the managers it made, each once however often it was added:
    // what the managers leave behind in tables of their folder (the device-object hooks).
    void AddFinalStep(void (*step)());
    // Told each step as it runs.
    void SetObserver(Observer observer) { m_observer = std::move(observer); }

    // Makes the selected managers that do not exist yet, in the creation order. Only what it made is
    // deleted by it.
    void Create(EngineSelection which = EngineSelection::All());
    // Starts the selected managers that exist, in the start order; false when one did not start, that one
    // in *failed (the others are still started).
    bool Init(EngineSelection which = EngineSelection::All(), EngineManager* failed = nullptr);
    // The first manager with steps (in the creation order) that it has not made and started, by name; null
    // when every one is. A start that skipped a step is told by this.
    const char* FirstNotStarted() const;
    // Deletes the selected managers it made that still exist, in the deletion order; when that leaves none
    // of them, runs the final steps.
    void Destroy(EngineSelection which = EngineSelection::All());

private:
    const EngineManagerSteps& Steps(EngineManager manager) const {
        return m_steps[static_cast<size_t>(manager)];
    }
    void Tell(EngineStage stage, EngineManager manager) const {
        if (m_observer) m_observer(stage, manager);
    }

    std::array<EngineManagerSteps, kEngineManagerCount> m_steps;
    std::bitset<kEngineManagerCount> m_made;
    std::bitset<kEngineManagerCount> m_started;  // its start step ran, whatever it returned
    std::vector<void (*)()> m_finalSteps;
    Observer m_observer;
};

// Each manager's name, in the creation order.
extern const std::array<const char*, kEngineManagerCount> kEngineManagerNames;

// The start order: texture, draw, font, letter meshes, 3D text, camera, objects, lights, sky dome, mind
// map, pictures, background, clouds, horizon, terrain, globes, lake, timer, input; then, at their later
// moments, hints, speech and the sound device.
extern const std::array<EngineManager, kEngineManagerCount - 1> kEngineInitOrder;
// The deletion order: lake, letter meshes, 3D text, camera, objects, clouds, horizon, terrain, globes, sky
// dome, lights, mind map, background, pictures, draw, font, texture, timer, input, speech, audio,
// hints, interface texts.
extern const std::array<EngineManager, kEngineManagerCount> kEngineDeletionOrder;

// The steps of a manager held by the global pointer `global`; made by `make`, started by `init`.
template <typename T>
EngineManagerSteps GlobalManagerSteps(T*& global, std::function<T*()> make, std::function<bool(T&)> init) {
    T** slot = &global;
    EngineManagerSteps steps;
    steps.create = [slot, make = std::move(make)] { *slot = make(); };
    if (init) steps.init = [slot, init = std::move(init)] { return init(**slot); };
    steps.destroy = [slot] {
        delete *slot;
        *slot = nullptr;
    };
    steps.exists = [slot] { return *slot != nullptr; };
    return steps;
}

template <typename T>
EngineManagerSteps GlobalManagerSteps(T*& global, std::function<bool(T&)> init = {}) {
    return GlobalManagerSteps<T>(global, [] { return new T; }, std::move(init));
}
