/*
 * Registers with the engine assembly how the sound, 3D text, object, interface text and mind map
 * managers are created, initialised and destroyed; the steps are only stored here, for the
 * assembly to run.
 */
#include "mindmap/engine_assembly_mindmap.h"

#include "data/interface_text.h"
#include "mindmap/mind_map_manager.h"
#include "mindmap/object_manager.h"
#include "mindmap/text3d_manager.h"
#include "rlib/input_manager.h"
#include "sound/engine_assembly_sound.h"

void AddMindMapManagers(CEngineAssembly& assembly, CMindMapManager::RandomFunction random,
                        CSpeechManager::ClockFunction speechClock) {
    using M = EngineManager;
    AddSoundManagers(assembly, speechClock);
    EngineManagerSteps text = GlobalManagerSteps<CText3DManager>(g_pText3DManager, [](CText3DManager& t) {
        return t.InitManager();
    });
    // Nothing may reach the 3D text through the input once it is gone.
    text.destroy = [destroy = std::move(text.destroy)] {
        if (g_pInputManager) g_pInputManager->DisconnectTextServices();
        // The original step was moved into the lambda before text.destroy was replaced, so this
        // doesn't call itself.
        destroy();
    };
    assembly.SetSteps(M::Text3D, std::move(text));
    assembly.SetSteps(M::Objects, GlobalManagerSteps<CObjectManager>(g_pObjectManager, [](CObjectManager& o) {
                          return o.Reset();
                      }));
    assembly.SetSteps(M::InterfaceText, GlobalManagerSteps<CInterfaceText>(g_pInterfaceText));
    // The constructor needs the random function, so this manager gets its own creation step,
    // holding a copy of the pointer.
    assembly.SetSteps(M::MindMap, GlobalManagerSteps<CMindMapManager>(
                                      g_pMindMapManager, [random] { return new CMindMapManager(random); },
                                      [](CMindMapManager& m) { return m.Init(); }));
}
