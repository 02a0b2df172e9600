// SceneManager: the build list of scenes (by name and position) and scene loading.
//
// LoadScene() asks for a load; it happens at the end of the current frame (after destruction), so
// the code that asked finishes its frame in the old scene. Outside a frame (start-up, the headless
// runner, tests) LoadSceneNow() loads at once. Objects marked DontDestroyOnLoad survive every load.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    /// Adds a scene to the build list; its position is the order of registration (0 first).
    static void Register(std::string name, SceneBuilder builder);
    static int SceneCount();
    static std::string SceneNameAt(int buildIndex);
    /// Build position of a name, or -1.
    static int BuildIndexOf(std::string_view name);

    /// Requests a load at the end of this frame; false (and one log line) for an unknown scene.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    /// Loads at once: destroys the current scene's objects (survivors aside), builds the new one.
    static bool LoadSceneNow(std::string_view name);
    static bool LoadSceneNow(int buildIndex);
    /// Performs a requested load, if any (called by the frame loop).
    static void ApplyPendingLoad();

    static Scene* ActiveScene();
    static std::string ActiveSceneName();
    /// The scene that holds the survivors of scene loads.
    static Scene& PersistentScene();

    /// Visits every live object of the active and the persistent scene.
    static void ForEachObject(const std::function<void(GameObject&)>& fn);
    /// Number of live objects in all loaded scenes.
    static size_t LiveObjectCount();

    /// Engine-internal: frees the memory of destroyed objects in every scene.
    static void FreeDestroyed();

    /// Destroys every scene and clears the build list (tests, process shutdown).
    static void Reset();
};

} // namespace eng
